// An in-memory registry: a tree of keys, each holding named string values. Key paths use "\"
// between their names ("CLSID\{...}\InprocServer32"); "@" names a key's default value. Key and
// value names compare without regard to case and keep the case they were first written with.
//
// The text form, which the class registry file uses (docs/class-registry.md):
//
//     [CLSID\{...}\InprocServer32]
//     @=/opt/velmora/lib/libRamulo.so
//     ThreadingModel=Apartment
//
// One "[key]" line per key (empty keys included), followed by its values; "#" starts a comment
// line. In names and data "%" followed by two hexadecimal digits stands for that byte; the
// writer escapes "%", control characters, and "=", "[", "]" where they would be misread, and
// a "#" that starts a value name (that line would be read as a comment).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::com {

class RegistryStore {
  public:
    bool HasKey(std::string_view path) const;
    // Creates the key and its missing ancestors.
    void CreateKey(std::string_view path);
    // Deletes the key and every key below it; false when there was no such key.
    bool DeleteTree(std::string_view path);

    // Creates the key when needed.
    void SetValue(std::string_view path, std::string_view name, std::string_view data);
    std::optional<std::string> GetValue(std::string_view path, std::string_view name) const;
    bool DeleteValue(std::string_view path, std::string_view name);

    // True when the key has neither values nor subkeys.
    bool IsEmptyKey(std::string_view path) const;
    // Full paths of the key's direct subkeys, as written.
    std::vector<std::string> SubKeys(std::string_view path) const;
    bool Empty() const { return keys_.empty(); }

    std::string Format() const;
    // Reads the text form; on a malformed line returns nullopt and says which line and why.
    static std::optional<RegistryStore> Parse(std::string_view text, std::string *error);

    friend bool operator==(const RegistryStore &, const RegistryStore &) = default;

    // The canonical spelling of a path: no empty names, no leading or trailing "\".
    static std::string NormalisePath(std::string_view path);

  private:
    struct Value {
        std::string name;
        std::string data;
        friend bool operator==(const Value &, const Value &) = default;
    };
    struct Key {
        std::string path;
        std::map<std::string, Value> values; // by lower-cased name
        friend bool operator==(const Key &, const Key &) = default;
    };

    Key *Find(std::string_view path);
    const Key *Find(std::string_view path) const;

    std::map<std::string, Key> keys_; // by lower-cased normalised path
};

} // namespace velmora::com
