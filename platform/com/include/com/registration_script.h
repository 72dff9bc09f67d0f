// What a library writes into the class registry when it is registered, and so what
// unregistration takes out again. A script declares keys and values, one per line, fields
// separated by tabs:
//
//     shared   CLSID                      a key that others write into too: created when
//                                         missing, removed only when it is left empty
//     replace  CLSID\{...}                the library's own key: deleted with everything below
//                                         it first, then written afresh
//     own      CLSID\{...}\InprocServer32 the library's own key: written, removed on
//                                         unregistration with everything below it
//     value    CLSID\{...}\InprocServer32  ThreadingModel  Apartment
//
// A value goes into an "own" or "replace" key; every key's parent is declared before it (keys
// at the top excepted), and a shared key's parent is shared too. In value data "%MODULE%"
// stands for the full path of the library being registered. "#" starts a comment line.
#pragma once

#include "com/registry_store.h"
#include "com/status.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::com {

class RegistrationScript {
  public:
    enum class KeyMode { kShared, kOwned, kReplaced };

    RegistrationScript &Shared(std::string_view path) { return Key(KeyMode::kShared, path); }
    RegistrationScript &Owned(std::string_view path) { return Key(KeyMode::kOwned, path); }
    RegistrationScript &Replaced(std::string_view path) { return Key(KeyMode::kReplaced, path); }
    RegistrationScript &Value(std::string_view path, std::string_view name, std::string_view data);

    std::string Format() const;
    static std::optional<RegistrationScript> Parse(std::string_view text, std::string *error);

    // Checks the rules above; the first broken one is the message.
    Status Validate() const;

    // Writes the script's keys and values with `modulePath` for "%MODULE%".
    Status Apply(RegistryStore &store, std::string_view modulePath) const;
    // Removes what Apply wrote.
    Status Remove(RegistryStore &store) const;

  private:
    struct KeyLine {
        KeyMode mode;
        std::string path;
    };
    struct ValueLine {
        std::string path;
        std::string name;
        std::string data;
    };
    RegistrationScript &Key(KeyMode mode, std::string_view path);
    const KeyLine *FindKey(std::string_view path) const;

    std::vector<KeyLine> keys_;
    std::vector<ValueLine> values_;
};

} // namespace velmora::com
