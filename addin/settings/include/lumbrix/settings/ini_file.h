// A settings file in the ini form: "[Section]" lines, each followed by "Key=Value" lines.
// Section and key names compare without regard to case; blanks around names and values are
// ignored; a value in double quotes loses its quotes; lines starting with ";" or "#" are
// comments. Writing a key changes only that key's line (or adds it) and keeps every other line,
// comments included; the file is replaced whole, so a failed write leaves the old file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::lumbrix {

class IniFile {
  public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string &Path() const { return path_; }

    // The key's value, at most `maxLength` bytes of it; nothing when the file, the section or
    // the key is missing.
    std::optional<std::string> ReadString(std::string_view section, std::string_view key,
                                          std::size_t maxLength = 127) const;

    // The key's leading decimal number ("12abc" is 12, a text without digits 0); nothing when
    // the key is missing or its value empty.
    std::optional<int> ReadInteger(std::string_view section, std::string_view key) const;

    // Sets the keys of one section at once, creating the file and the section when missing.
    // A value with outer blanks or outer quotes is written in quotes, so that it reads back as
    // it was given. Names and values the file cannot hold (a line break anywhere; a section
    // name with "]" or outer blanks; a key with "=", outer blanks or a leading ";", "#" or "[")
    // are refused and the file is left alone. Returns an empty string on success, else what
    // went wrong.
    struct Entry {
        std::string key;
        std::string value;
    };
    std::string Write(std::string_view section, const std::vector<Entry> &entries) const;

  private:
    std::string path_;
};

// The leading decimal number of `text` after leading blanks, with an optional sign; 0 when there
// are no digits; held to the range of int.
int LeadingInteger(std::string_view text);

} // namespace velmora::lumbrix
