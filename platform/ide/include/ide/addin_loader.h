// How an IDE host loads its registered add-ins: every add-in of the registration file whose
// LoadBehavior asks for loading at start-up (bit 1) is created by its ProgID through the class
// registry and connected; unloading disconnects them in the reverse order. The Studio and the
// command line load their add-ins (Lumbrix among them) this way, without linking any of them.
#pragma once

#include <string>
#include <vector>

#include "com/class_registry.h"
#include "com/unknown.h"
#include "ide/extensibility.h"

namespace velmora::ide {

class Ide;

class AddInLoader {
  public:
    // The add-ins created from `registry`, listed in `registrationFile` (addins.reg).
    AddInLoader(Ide &ide, com::ClassRegistry registry, std::string registrationFile);
    AddInLoader(const AddInLoader &) = delete;
    AddInLoader &operator=(const AddInLoader &) = delete;
    ~AddInLoader() { UnloadAll(); }

    // Loads and connects the start-up add-ins that are not loaded yet. One that cannot be read,
    // created or connected is left out; the returned lines say which and why.
    std::vector<std::string> LoadStartupAddIns();
    // Disconnects and releases every loaded add-in, the last loaded first.
    void UnloadAll();

    std::size_t LoadedCount() const { return loaded_.size(); }

  private:
    struct Loaded {
        std::string progId;
        com::ComPtr<IDTExtensibility2> addIn;
    };
    bool IsLoaded(const std::string &progId) const;

    Ide &ide_;
    com::ClassRegistry registry_;
    std::string registrationFile_;
    std::vector<Loaded> loaded_;
};

} // namespace velmora::ide
