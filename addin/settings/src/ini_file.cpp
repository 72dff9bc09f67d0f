// "Lumbrix.ini", read and written like the platform's profile files: names without regard to case,
// blanks around names and values dropped, a value's leading decimal number.
//
// - Writing changes only the keys written and keeps every other line. The file is replaced whole
//   (written beside it, then renamed, files::ReplaceFileSafely), so a failed write leaves the old
//   file, and its message names the file and the cause ("cannot write <path>: No space left on
//   device"). Lines keep their ends (CR LF or LF), and new lines end as the file's first line does.
// - A value with outer blanks or outer quotes is written in quotes so that it reads back as given;
//   a section, key or value the file cannot hold (line breaks, "]" in a section, "=" or a leading
//   ";", "#" or "[" in a key) is refused with the reason and the file left alone.
#include "lumbrix/settings/ini_file.h"
#include "vbase/case_compare.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "velmora/files/file_access.h"

namespace velmora::lumbrix {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// "[Name]" gives Name; any other line nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view value = Trim(trimmed.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return KeyLine{Trim(trimmed.substr(0, equals)), value};
}

// The file's lines as they stand, a CR of a CR LF line end included (the readers trim it), so
// that the lines a write does not change are written back byte for byte.
std::optional<std::vector<std::string>> ReadLines(const std::string &path, std::string *error) {
    std::vector<std::string> lines;
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return lines; // no file yet: an empty one
    std::string reason;
    const std::optional<std::string> text = files::ReadRegularFile(path, &reason);
    if (!text) {
        if (error) *error = "cannot read " + path + ": " + reason;
        return std::nullopt;
    }
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::move(line));
    return lines;
}

bool EndsWithCr(const std::string &line) {
    return !line.empty() && line.back() == '\r';
}

// The whole file is replaced at once, so that readers see the old or the new file and a failed
// write (a full disk) leaves the old one; the reason names the file and the system's cause.
std::string ReplaceFile(const std::string &path, const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text.append(line).append(1, '\n');
    std::string error;
    return files::ReplaceFileSafely(path, text, &error) ? std::string() : error;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool HasOuterBlank(std::string_view text) {
    return !text.empty() && Trim(text).size() != text.size();
}

// What keeps the section's header from reading back as that section; empty when nothing.
std::string SectionProblem(std::string_view section) {
    if (Trim(section).empty()) return "a section needs a name";
    if (HasLineBreak(section)) return "a section name may not hold a line break";
    if (HasOuterBlank(section)) return "a section name may not start or end with a blank";
    if (section.find(']') != std::string_view::npos) return "a section name may not hold \"]\"";
    return {};
}

// What keeps "key=..." from reading back as that key; empty when nothing.
std::string KeyProblem(std::string_view key) {
    if (Trim(key).empty()) return "a key needs a name";
    if (HasLineBreak(key)) return "a key may not hold a line break";
    if (HasOuterBlank(key)) return "a key may not start or end with a blank";
    if (key.find('=') != std::string_view::npos) return "a key may not hold \"=\"";
    if (key.front() == ';' || key.front() == '#' || key.front() == '[')
        return "a key may not start with \";\", \"#\" or \"[\"";
    return {};
}

std::string EntriesProblem(std::string_view section, const std::vector<IniFile::Entry> &entries) {
    if (std::string why = SectionProblem(section); !why.empty())
        return "cannot write section \"" + std::string(section) + "\": " + why;
    for (const IniFile::Entry &entry : entries) {
        if (std::string why = KeyProblem(entry.key); !why.empty())
            return "cannot write key \"" + entry.key + "\": " + why;
        if (HasLineBreak(entry.value))
            return "cannot write key \"" + entry.key + "\": a value may not hold a line break";
    }
    return {};
}

// The value as it stands in the file: in double quotes when the reader would otherwise drop
// its outer blanks or its own outer quotes.
std::string ValueAsWritten(const std::string &value) {
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (HasOuterBlank(value) || quoted) return '"' + value + '"';
    return value;
}

std::string KeyLineText(const IniFile::Entry &entry) {
    return entry.key + "=" + ValueAsWritten(entry.value);
}

} // namespace

int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

std::optional<std::string> IniFile::ReadString(std::string_view section, std::string_view key,
                                               std::size_t maxLength) const {
    const auto lines = ReadLines(path_, nullptr);
    if (!lines) return std::nullopt;
    bool inSection = false;
    for (const std::string &line : *lines) {
        if (const auto name = SectionName(line)) {
            inSection = vbase::EqualsIgnoringCase(*name, section);
        } else if (inSection) {
            const auto entry = ParseKeyLine(line);
            if (entry && vbase::EqualsIgnoringCase(entry->key, key))
                return std::string(entry->value.substr(0, maxLength));
        }
    }
    return std::nullopt;
}

std::optional<int> IniFile::ReadInteger(std::string_view section, std::string_view key) const {
    const auto text = ReadString(section, key);
    if (!text || text->empty()) return std::nullopt;
    return LeadingInteger(*text);
}

std::string IniFile::Write(std::string_view section, const std::vector<Entry> &entries) const {
    if (std::string why = EntriesProblem(section, entries); !why.empty()) return why;
    std::string error;
    auto lines = ReadLines(path_, &error);
    if (!lines) return error;

    // New lines end as the file's first line does; a changed line keeps its own end.
    const std::string newLineEnd = !lines->empty() && EndsWithCr(lines->front()) ? "\r" : "";
    std::vector<bool> written(entries.size(), false);
    std::optional<std::size_t> sectionEnd; // where keys of the section that are missing go
    bool inSection = false;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        if (const auto name = SectionName((*lines)[i])) {
            inSection = vbase::EqualsIgnoringCase(*name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        const auto entry = ParseKeyLine((*lines)[i]);
        if (!entry) continue;
        sectionEnd = i + 1;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (!written[e] && vbase::EqualsIgnoringCase(entry->key, entries[e].key)) {
                (*lines)[i] = KeyLineText(entries[e]) + (EndsWithCr((*lines)[i]) ? "\r" : "");
                written[e] = true;
                break;
            }
        }
    }
    std::vector<std::string> missing;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!written[e]) missing.push_back(KeyLineText(entries[e]) + newLineEnd);
    }
    if (!sectionEnd) {
        std::string header(1, '[');
        header.append(section).append(1, ']').append(newLineEnd);
        lines->push_back(std::move(header));
        sectionEnd = lines->size();
    }
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(*sectionEnd), missing.begin(), missing.end());
    return ReplaceFile(path_, *lines);
}

} // namespace velmora::lumbrix
