// The class registry: registering server libraries and creating their objects.
//
// - Libraries are loaded with their full path (registration resolves a relative one) and stay
//   loaded until the process ends, since objects they made may outlive any count we could keep.
// - Proxy and stub classes are not registered: every object of the system lives on the
//   user-interface thread of one process, so no call is ever marshalled; the interface keys carry
//   their name and type library. A type library's module is registered under 0\linux.
// - The registry file is written under its lock by a whole-file replacement that checks every
//   write, the fsync and the close.
#include "com/class_registry.h"

#include "com/class_server.h"
#include "vbase/user_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::com {

namespace {

constexpr const char *kRegistryFileName = "classes.reg";
// A version-independent ProgID names its current version; one hop is the rule, a few more are
// tolerated, a loop is not.
constexpr int kMaxCurVerHops = 4;

std::string FolderOf(const std::string &file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

std::string SysError(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

// Holds an exclusive lock on "<file>.lock" for the length of a transaction, so that two
// processes registering at once do not lose each other's entries.
class FileLock {
  public:
    explicit FileLock(const std::string &file) {
        fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

Status ReadStore(const std::string &file, RegistryStore &store) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            store = RegistryStore();
            return Status::Ok();
        }
        return Status::Error(REGDB_E_READREGDB, SysError("cannot read the class registry \"" + file + "\""));
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const Status failed =
                Status::Error(REGDB_E_READREGDB, SysError("cannot read the class registry \"" + file + "\""));
            ::close(fd);
            return failed;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::string why;
    auto parsed = RegistryStore::Parse(text, &why);
    if (!parsed) {
        return Status::Error(REGDB_E_READREGDB, "the class registry \"" + file + "\" is damaged (" + why +
                                                    "); it was left as it is");
    }
    store = std::move(*parsed);
    return Status::Ok();
}

// Writes a new file beside the old one and renames it over it.
Status WriteStore(const std::string &file, const RegistryStore &store) {
    const std::string temporary = file + ".new";
    const std::string text = store.Format();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Status::Error(REGDB_E_WRITEREGDB, SysError("cannot write \"" + temporary + "\""));
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const Status failed =
                Status::Error(REGDB_E_WRITEREGDB, SysError("cannot write \"" + temporary + "\""));
            ::close(fd);
            ::unlink(temporary.c_str());
            return failed;
        }
        written += static_cast<std::size_t>(n);
    }
    // The disk may report a failed write only at the sync or the close: the new file replaces the
    // registry only when both succeed, and the descriptor is closed either way.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        if (!synced) errno = syncError;
        const Status failed =
            Status::Error(REGDB_E_WRITEREGDB, SysError("cannot write \"" + temporary + "\""));
        ::unlink(temporary.c_str());
        return failed;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const Status failed = Status::Error(REGDB_E_WRITEREGDB, SysError("cannot replace \"" + file + "\""));
        ::unlink(temporary.c_str());
        return failed;
    }
    return Status::Ok();
}

// Loads a server library. Libraries stay loaded for the life of the process: objects they made
// may outlive any count we could keep here.
Status LoadLibrary(const std::string &path, void *&handle) {
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *why = ::dlerror();
        return Status::Error(CO_E_DLLNOTFOUND,
                             "cannot load \"" + path + "\": " + (why ? why : "unknown error"));
    }
    return Status::Ok();
}

template <class Entry>
Status FindEntry(void *library, const std::string &path, const char *symbol, Entry &entry) {
    ::dlerror();
    void *address = ::dlsym(library, symbol);
    if (address == nullptr) {
        return Status::Error(CO_E_ERRORINDLL, "\"" + path + "\" does not export " + symbol);
    }
    entry = reinterpret_cast<Entry>(address);
    return Status::Ok();
}

struct LoadedScript {
    RegistrationScript script;
    std::string modulePath;
};

Status LoadScript(const std::string &libraryPath, LoadedScript &out) {
    char resolved[PATH_MAX];
    if (::realpath(libraryPath.c_str(), resolved) == nullptr) {
        return Status::Error(CO_E_DLLNOTFOUND, SysError("cannot find the library \"" + libraryPath + "\""));
    }
    out.modulePath = resolved;
    void *library = nullptr;
    if (Status loaded = LoadLibrary(out.modulePath, library); !loaded.IsOk()) return loaded;
    RegistrationScriptEntry entry = nullptr;
    if (Status found = FindEntry(library, out.modulePath, kRegistrationScriptSymbol, entry); !found.IsOk()) {
        return found;
    }
    const char *text = entry();
    if (text == nullptr)
        return Status::Error(SELFREG_E_CLASS, "\"" + out.modulePath + "\" gave no registration script");
    std::string why;
    auto script = RegistrationScript::Parse(text, &why);
    if (!script) return Status::Error(SELFREG_E_CLASS, "\"" + out.modulePath + "\": " + why);
    out.script = std::move(*script);
    return Status::Ok();
}

} // namespace

std::string DefaultClassRegistryFile() {
    const std::string folder = vbase::UserFolderPath();
    return folder.empty() ? std::string() : folder + "/" + kRegistryFileName;
}

ClassRegistry::ClassRegistry() : file_(DefaultClassRegistryFile()) {}

Status ClassRegistry::Change(const std::function<Status(RegistryStore &)> &change) {
    if (file_.empty())
        return Status::Error(REGDB_E_WRITEREGDB,
                             "no per-user folder for the class registry (HOME is not set)");
    if (std::string why; !vbase::EnsurePrivateFolder(FolderOf(file_), &why))
        return Status::Error(E_FAIL, why);
    FileLock lock(file_);
    if (!lock.Held())
        return Status::Error(REGDB_E_WRITEREGDB,
                             SysError("cannot lock the class registry \"" + file_ + "\""));
    RegistryStore store;
    if (Status read = ReadStore(file_, store); !read.IsOk()) return read;
    if (Status changed = change(store); !changed.IsOk()) return changed;
    return WriteStore(file_, store);
}

Status ClassRegistry::ApplyScript(const RegistrationScript &script, const std::string &modulePath) {
    return Change([&](RegistryStore &store) { return script.Apply(store, modulePath); });
}

Status ClassRegistry::RemoveScript(const RegistrationScript &script) {
    return Change([&](RegistryStore &store) { return script.Remove(store); });
}

Status ClassRegistry::Register(const std::string &libraryPath) {
    LoadedScript loaded;
    if (Status status = LoadScript(libraryPath, loaded); !status.IsOk()) return status;
    return ApplyScript(loaded.script, loaded.modulePath);
}

Status ClassRegistry::Unregister(const std::string &libraryPath) {
    LoadedScript loaded;
    if (Status status = LoadScript(libraryPath, loaded); !status.IsOk()) return status;
    return RemoveScript(loaded.script);
}

std::optional<RegistryStore> ClassRegistry::Read(Status *status) const {
    RegistryStore store;
    Status read = file_.empty() ? Status::Ok() : ReadStore(file_, store);
    const bool ok = read.IsOk();
    if (status != nullptr) *status = std::move(read);
    if (!ok) return std::nullopt;
    return store;
}

namespace {

std::optional<CLSID> ResolveProgId(const RegistryStore &store, std::string_view progId, Status *status) {
    std::string name(progId);
    auto fail = [&](HRESULT hr, const std::string &why) -> std::optional<CLSID> {
        if (status != nullptr) *status = Status::Error(hr, why);
        return std::nullopt;
    };
    if (name.empty() || name.find('\\') != std::string::npos)
        return fail(CO_E_CLASSSTRING, "\"" + name + "\" is not a ProgID");
    for (int hop = 0; hop <= kMaxCurVerHops; ++hop) {
        if (!store.HasKey(name))
            return fail(REGDB_E_CLASSNOTREG, "no class is registered as \"" + name + "\"");
        if (auto clsid = store.GetValue(name + "\\CLSID", "@")) {
            auto parsed = ParseGuid(*clsid);
            if (!parsed)
                return fail(REGDB_E_CLASSNOTREG,
                            "\"" + name + "\" has the malformed CLSID \"" + *clsid + "\"");
            if (status != nullptr) *status = Status::Ok();
            return parsed;
        }
        auto current = store.GetValue(name + "\\CurVer", "@");
        if (!current)
            return fail(REGDB_E_CLASSNOTREG, "\"" + name + "\" names neither a CLSID nor a current version");
        name = *current;
    }
    std::string why = "\"";
    why.append(progId).append("\": too many CurVer steps");
    return fail(REGDB_E_CLASSNOTREG, why);
}

} // namespace

std::optional<CLSID> ClassRegistry::ClsidFromProgId(std::string_view progId, Status *status) const {
    Status read;
    auto store = Read(&read);
    if (!store) {
        if (status != nullptr) *status = std::move(read);
        return std::nullopt;
    }
    return ResolveProgId(*store, progId, status);
}

Status ClassRegistry::CreateInstance(const CLSID &clsid, const IID &iid, void **object) const {
    if (object == nullptr) return Status::Error(E_POINTER, "no place for the new object");
    *object = nullptr;
    Status read;
    auto store = Read(&read);
    if (!store) return read;
    const std::string key = "CLSID\\" + FormatGuid(clsid) + "\\InprocServer32";
    auto path = store->GetValue(key, "@");
    if (!path || path->empty()) {
        return Status::Error(REGDB_E_CLASSNOTREG,
                             "class " + FormatGuid(clsid) + " has no registered library");
    }
    void *library = nullptr;
    if (Status loaded = LoadLibrary(*path, library); !loaded.IsOk()) return loaded;
    CreateInstanceEntry create = nullptr;
    if (Status found = FindEntry(library, *path, kCreateInstanceSymbol, create); !found.IsOk()) return found;
    const HRESULT hr = create(&clsid, &iid, object);
    if (Failed(hr)) {
        *object = nullptr;
        return Status::Error(hr, "\"" + *path + "\" could not create class " + FormatGuid(clsid) + " (" +
                                     HResultName(hr) + ")");
    }
    if (*object == nullptr)
        return Status::Error(E_FAIL, "\"" + *path + "\" reported success but gave no object");
    return Status::Ok();
}

Status ClassRegistry::CreateInstance(std::string_view progId, const IID &iid, void **object) const {
    if (object != nullptr) *object = nullptr;
    Status resolved;
    auto clsid = ClsidFromProgId(progId, &resolved);
    if (!clsid) return resolved;
    return CreateInstance(*clsid, iid, object);
}

} // namespace velmora::com
