/*
 * Holds a list of registry keys and values that can be written to a RegistryStore and taken out
 * again. A script is built by calls to Key and Value or read from tab-separated text by Parse, and
 * Format turns it back into such text. Key and Value accept anything; Validate judges the whole
 * script, and Parse, Apply and Remove each run it. The order of the keys matters throughout, as
 * parents have to be declared before their children.
 */
#include "com/registration_script.h"

#include "vbase/case_compare.h"
#include "vbase/lines.h"

namespace velmora::com {

namespace {

constexpr std::string_view kModuleMacro = "%MODULE%";

// These words are the ones Parse compares against, so the two have to change together. The "?" is
// for a value outside the enumeration, and Parse would refuse it.
const char *ModeWord(RegistrationScript::KeyMode mode) {
    switch (mode) {
    case RegistrationScript::KeyMode::kShared:
        return "shared";
    case RegistrationScript::KeyMode::kOwned:
        return "own";
    case RegistrationScript::KeyMode::kReplaced:
        return "replace";
    }
    return "?";
}

// Splits at the last backslash: "A\B\C" gives "A\B", and a top-level key gives an empty string.
std::string ParentOf(const std::string &path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Replaces every occurrence of the macro, matching case exactly. The search resumes behind the
// macro in data, so a module path that itself contains the macro text is not expanded again.
std::string ExpandModule(std::string_view data, std::string_view modulePath) {
    std::string out;
    std::size_t start = 0;
    for (auto at = data.find(kModuleMacro); at != std::string_view::npos;
         at = data.find(kModuleMacro, start)) {
        out += data.substr(start, at - start);
        out += modulePath;
        start = at + kModuleMacro.size();
    }
    out += data.substr(start);
    return out;
}

// Splits at tabs; runs of tabs count as one separator. The last field takes the rest of the
// line as it stands.
std::vector<std::string_view> SplitFields(std::string_view line, std::size_t maxFields) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    // Stops one field short of maxFields to leave room for the rest of the line. With 4, the data
    // of a value line may thus contain tabs.
    while (pos < line.size() && fields.size() + 1 < maxFields) {
        const auto tab = line.find('\t', pos);
        if (tab == std::string_view::npos) break;
        fields.push_back(line.substr(pos, tab - pos));
        pos = line.find_first_not_of('\t', tab);
        // Tabs at the end of the line leave an empty last field, which is how a value with empty
        // data is written.
        if (pos == std::string_view::npos) pos = line.size();
    }
    fields.push_back(line.substr(pos));
    return fields;
}

} // namespace

RegistrationScript &RegistrationScript::Key(KeyMode mode, std::string_view path) {
    keys_.push_back({mode, RegistryStore::NormalisePath(path)});
    return *this;
}

RegistrationScript &RegistrationScript::Value(std::string_view path, std::string_view name,
                                              std::string_view data) {
    values_.push_back({RegistryStore::NormalisePath(path), std::string(name), std::string(data)});
    return *this;
}

// Returns a pointer into keys_, which a later call of Key may invalidate, or null if the path is
// not declared.
const RegistrationScript::KeyLine *RegistrationScript::FindKey(std::string_view path) const {
    for (const KeyLine &key : keys_) {
        if (vbase::EqualsIgnoringCase(key.path, path)) return &key;
    }
    return nullptr;
}

// Keys come out in the order of declaration, which keeps parents ahead of their children when the
// text is parsed again.
std::string RegistrationScript::Format() const {
    std::string out;
    for (const KeyLine &key : keys_)
        out += std::string(ModeWord(key.mode)) + '\t' + key.path + '\n';
    for (const ValueLine &value : values_) {
        out += "value\t" + value.path + '\t' + value.name + '\t' + value.data + '\n';
    }
    return out;
}

std::optional<RegistrationScript> RegistrationScript::Parse(std::string_view text, std::string *error) {
    RegistrationScript script;
    int lineNumber = 0;
    auto fail = [&](const std::string &why) -> std::optional<RegistrationScript> {
        if (error != nullptr) *error = "registration script line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    for (std::string_view line : vbase::SplitLines(text)) {
        // Counted before blank lines and comments are skipped, so that messages give the line's
        // place in the text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const auto fields = SplitFields(line, 4);
        // SplitFields returns at least one field, so this is there for any line. A line that
        // starts with a tab has an empty first word and is refused as unknown.
        const std::string_view word = fields[0];
        if (word == "value") {
            if (fields.size() < 3) return fail("a value needs a key, a name and data");
            script.Value(fields[1], fields[2], fields.size() > 3 ? fields[3] : std::string_view());
        } else if (word == "shared" || word == "own" || word == "replace") {
            if (fields.size() != 2 || fields[1].find('\t') != std::string_view::npos) {
                return fail("a key line is a mode and a key path");
            }
            const KeyMode mode = word == "shared" ? KeyMode::kShared
                                 : word == "own"  ? KeyMode::kOwned
                                                  : KeyMode::kReplaced;
            script.Key(mode, fields[1]);
        } else {
            return fail("unknown line kind \"" + std::string(word) + "\" (shared, own, replace or value)");
        }
    }
    // Checked once all lines are read, so a value line may stand before the line of its key. These
    // messages carry no line number.
    if (const Status valid = script.Validate(); !valid.IsOk()) {
        if (error != nullptr) *error = valid.message;
        return std::nullopt;
    }
    return script;
}

Status RegistrationScript::Validate() const {
    auto broken = [](const std::string &why) {
        return Status::Error(SELFREG_E_CLASS, "registration script: " + why);
    };
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const KeyLine &key = keys_[i];
        if (key.path.empty()) return broken("a key without a path");
        for (std::size_t j = 0; j < i; ++j) {
            if (vbase::EqualsIgnoringCase(keys_[j].path, key.path))
                return broken("key \"" + key.path + "\" is declared twice");
        }
        const std::string parent = ParentOf(key.path);
        if (parent.empty()) continue;
        const KeyLine *declared = nullptr;
        // Only earlier keys count: "A\B" followed by "A" is refused, although both are declared.
        for (std::size_t j = 0; j < i; ++j) {
            if (vbase::EqualsIgnoringCase(keys_[j].path, parent)) declared = &keys_[j];
        }
        if (declared == nullptr)
            return broken("the parent of \"" + key.path + "\" is not declared before it");
        // Remove deletes the library's own keys with everything below them, which would take the
        // shared key along.
        if (key.mode == KeyMode::kShared && declared->mode != KeyMode::kShared) {
            return broken("shared key \"" + key.path + "\" lies under a key of the library's own");
        }
    }
    for (const ValueLine &value : values_) {
        const KeyLine *key = FindKey(value.path);
        if (key == nullptr)
            return broken("value \"" + value.name + "\" names the undeclared key \"" + value.path + "\"");
        // Nothing here deletes single values, and Remove takes a shared key away only when it is
        // empty, so such a value would have no one to remove it.
        if (key->mode == KeyMode::kShared) {
            return broken("value \"" + value.name + "\" would go into the shared key \"" + value.path + "\"");
        }
        if (value.name.empty())
            return broken("a value of \"" + value.path + "\" has no name (the default is \"@\")");
    }
    return Status::Ok();
}

Status RegistrationScript::Apply(RegistryStore &store, std::string_view modulePath) const {
    // Comes before the first change, so a script that breaks the rules leaves the store untouched.
    if (Status valid = Validate(); !valid.IsOk()) return valid;
    for (const KeyLine &key : keys_) {
        // Clears the whole tree, subkeys the script does not name included. Shared and own keys
        // are not cleared beforehand.
        if (key.mode == KeyMode::kReplaced) store.DeleteTree(key.path);
    }
    // Validate has made sure that parents come first, so each key is created under one that has
    // already been made.
    for (const KeyLine &key : keys_)
        store.CreateKey(key.path);
    for (const ValueLine &value : values_)
        store.SetValue(value.path, value.name, ExpandModule(value.data, modulePath));
    return Status::Ok();
}

Status RegistrationScript::Remove(RegistryStore &store) const {
    if (Status valid = Validate(); !valid.IsOk()) return valid;
    // The library's own trees go first, since a shared key above them cannot be empty before that.
    // With one such key inside another, DeleteTree is also called for a path whose parent tree has
    // just been deleted.
    for (const KeyLine &key : keys_) {
        if (key.mode != KeyMode::kShared) store.DeleteTree(key.path);
    }
    // Deepest first, so that a shared parent sees its shared children gone.
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
        // A shared key that still holds something stays. With shared "A", shared "A\B" and own
        // "A\B\C", the loop above removes "C", then this one removes "B" and after it "A", unless
        // others have put something there.
        if (it->mode == KeyMode::kShared && store.IsEmptyKey(it->path)) store.DeleteTree(it->path);
    }
    return Status::Ok();
}

} // namespace velmora::com
