/*
 * Keeps a registry tree in memory and converts it to and from a line-based text form. The tree is
 * a flat ordered map from lowered full path to key, so lookups ignore ASCII case while the first
 * spelling is kept for output. Paths go through NormalisePath before they reach the map. CreateKey
 * adds missing ancestors and DeleteTree takes descendants along, so a stored key's parent is
 * stored too. Format escapes what Parse would misread, and Parse rebuilds a store through
 * CreateKey and SetValue.
 */
#include "com/registry_store.h"

#include "vbase/case_compare.h"
#include "vbase/lines.h"

#include <cstdio>

namespace velmora::com {

namespace {

// Gives "A\B" for "A\B\C", and an empty string for a top-level key, which ends the loop in
// CreateKey.
std::string ParentOf(const std::string &path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Escapes "%" and control characters always, and the characters of `special`.
std::string Escape(std::string_view text, std::string_view special) {
    std::string out;
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test for
        // control characters, so the comparison uses the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || byte < 0x20 || byte == 0x7F || special.find(c) != std::string_view::npos) {
            // Room for "%", two digits and the terminator; a tab becomes "%09".
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// A value name as written: besides "%" and control characters, "=" and "[" anywhere and "#" at
// its start would be misread (as the end of the name, a key line or a comment line).
std::string EscapeValueName(std::string_view name) {
    std::string out = Escape(name, "=[");
    if (!out.empty() && out.front() == '#') out.replace(0, 1, "%23");
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses Escape: "%5B" gives 5 * 16 + 11 = 91, which is "[". A "%" without two hex digits after
// it makes the whole text fail.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt; // cut off
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace

// Drops empty segments, so "\A\\B\" becomes "A\B". A path of separators alone becomes empty, which
// callers treat as no key.
std::string RegistryStore::NormalisePath(std::string_view path) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            if (!out.empty()) out += '\\';
            out += path.substr(start, end - start);
        }
        start = end + 1;
    }
    return out;
}

RegistryStore::Key *RegistryStore::Find(std::string_view path) {
    const auto it = keys_.find(vbase::ToLowerAscii(NormalisePath(path)));
    return it == keys_.end() ? nullptr : &it->second;
}

const RegistryStore::Key *RegistryStore::Find(std::string_view path) const {
    const auto it = keys_.find(vbase::ToLowerAscii(NormalisePath(path)));
    return it == keys_.end() ? nullptr : &it->second;
}

bool RegistryStore::HasKey(std::string_view path) const {
    return Find(path) != nullptr;
}

// Walks upwards from the full path: "A\B\C" inserts itself, then "A\B", then "A". Meeting an
// existing key ends the walk, and that key keeps its spelling. An empty path creates nothing.
void RegistryStore::CreateKey(std::string_view path) {
    std::string normal = NormalisePath(path);
    while (!normal.empty()) {
        auto [it, inserted] = keys_.try_emplace(vbase::ToLowerAscii(normal));
        if (!inserted) return; // its ancestors exist already
        it->second.path = normal;
        normal = ParentOf(normal);
    }
}

bool RegistryStore::DeleteTree(std::string_view path) {
    const std::string key = vbase::ToLowerAscii(NormalisePath(path));
    if (key.empty() || keys_.erase(key) == 0) return false;
    // The descendants need a separate prefix search because other keys can sort in between: "a b"
    // comes after "a" but before "a\b". The trailing separator also keeps "ab" out.
    const std::string prefix = key + '\\';
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix);) {
        it = keys_.erase(it);
    }
    return true;
}

void RegistryStore::SetValue(std::string_view path, std::string_view name, std::string_view data) {
    CreateKey(path);
    Key *key = Find(path);
    if (key == nullptr) return; // an empty path names no key
    // An existing value keeps the spelling of its name and gets new data.
    auto [it, inserted] = key->values.try_emplace(vbase::ToLowerAscii(name));
    if (inserted) it->second.name = std::string(name);
    it->second.data = std::string(data);
}

std::optional<std::string> RegistryStore::GetValue(std::string_view path, std::string_view name) const {
    const Key *key = Find(path);
    if (key == nullptr) return std::nullopt;
    const auto it = key->values.find(vbase::ToLowerAscii(name));
    if (it == key->values.end()) return std::nullopt;
    return it->second.data;
}

bool RegistryStore::DeleteValue(std::string_view path, std::string_view name) {
    Key *key = Find(path);
    return key != nullptr && key->values.erase(vbase::ToLowerAscii(name)) > 0;
}

bool RegistryStore::IsEmptyKey(std::string_view path) const {
    const Key *key = Find(path);
    return key != nullptr && key->values.empty() && SubKeys(path).empty();
}

std::vector<std::string> RegistryStore::SubKeys(std::string_view path) const {
    std::vector<std::string> out;
    // An empty path gives the prefix "\", which no normalised key starts with, so the result is
    // empty.
    const std::string prefix = vbase::ToLowerAscii(NormalisePath(path)) + '\\';
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix); ++it) {
        // A further separator after the prefix marks a deeper descendant: below "a", "a\b" counts
        // and "a\b\c" does not.
        if (it->first.find('\\', prefix.size()) == std::string::npos) out.push_back(it->second.path);
    }
    return out;
}

std::string RegistryStore::Format() const {
    std::string out = "# Velmora class registry. Written by registration; see docs/class-registry.md.\n";
    // Map order makes the text depend on the contents, not on the order of changes, and puts a
    // parent before its children.
    for (const auto &[lowered, key] : keys_) {
        out += '[' + Escape(key.path, "[]") + "]\n";
        for (const auto &[loweredName, value] : key.values) {
            // Data may hold a plain "=" because Parse splits at the first one, and names have
            // theirs escaped.
            out += EscapeValueName(value.name) + '=' + Escape(value.data, "") + '\n';
        }
    }
    return out;
}

std::optional<RegistryStore> RegistryStore::Parse(std::string_view text, std::string *error) {
    RegistryStore store;
    std::string current; // the key of the section being read
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string &why) -> std::optional<RegistryStore> {
        if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    for (std::string_view line : vbase::SplitLines(text)) {
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return fail("a key line must end with \"]\"");
            const auto path = Unescape(line.substr(1, line.size() - 2));
            if (!path) return fail("malformed escape in the key name");
            current = NormalisePath(*path);
            if (current.empty()) return fail("empty key name");
            // Sections for the same key merge, and a repeated value name takes the later data.
            store.CreateKey(current);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return fail("expected \"[key]\" or \"name=data\"");
        if (current.empty()) return fail("a value before the first key");
        const auto name = Unescape(line.substr(0, equals));
        const auto data = Unescape(line.substr(equals + 1));
        if (!name || !data) return fail("malformed escape in a value");
        if (name->empty()) return fail("empty value name (the default value is \"@\")");
        store.SetValue(current, *name, *data);
    }
    return store;
}

} // namespace velmora::com
