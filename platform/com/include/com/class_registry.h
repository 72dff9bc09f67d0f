// The class registry: which library serves which class, written by registering libraries and
// read when an object is created by its ProgID or CLSID. It is the text file "classes.reg" in
// the per-user folder (see docs/class-registry.md for its form and the keys in it).
//
// Every change is one transaction on the file: it is locked, read, changed and replaced whole,
// so an unreadable file is never overwritten and a crash leaves the old or the new file.
#pragma once

#include "com/guid.h"
#include "com/registration_script.h"
#include "com/registry_store.h"
#include "com/status.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::com {

class ClassRegistry {
  public:
    // The registry in the per-user folder.
    ClassRegistry();
    // The registry in another file (tests, installers writing elsewhere).
    explicit ClassRegistry(std::string file) : file_(std::move(file)) {}

    const std::string &File() const { return file_; }

    // Loads the library, reads its registration script and writes it with the library's full
    // path for "%MODULE%". Unregister removes exactly what Register wrote.
    Status Register(const std::string &libraryPath);
    Status Unregister(const std::string &libraryPath);
    Status ApplyScript(const RegistrationScript &script, const std::string &modulePath);
    Status RemoveScript(const RegistrationScript &script);

    // A snapshot of the whole registry (a missing file is an empty registry).
    std::optional<RegistryStore> Read(Status *status = nullptr) const;

    // The CLSID of a ProgID: its "CLSID" value, or, for a version-independent ProgID without
    // one, that of the ProgID its "CurVer" names.
    std::optional<CLSID> ClsidFromProgId(std::string_view progId, Status *status = nullptr) const;

    // Creates an object: finds the class's InprocServer32 library, loads it (once per process;
    // it stays loaded) and calls its VelmoraCreateInstance.
    Status CreateInstance(const CLSID &clsid, const IID &iid, void **object) const;
    Status CreateInstance(std::string_view progId, const IID &iid, void **object) const;

  private:
    Status Change(const std::function<Status(RegistryStore &)> &change);

    std::string file_;
};

// The full path of the registry file in the per-user folder; empty when there is no such folder.
std::string DefaultClassRegistryFile();

} // namespace velmora::com
