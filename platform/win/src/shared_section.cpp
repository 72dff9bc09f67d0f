// Per-user shared sections: files of the private folder "shared" in the per-user folder,
// mapped shared into every process that asks for them.
#include "vwin/shared_section.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "vbase/user_folder.h"

namespace vwin {
namespace {

constexpr size_t kMaxNameLength = 64;

bool IsValidName(const char *name) {
    if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
    size_t length = std::strlen(name);
    if (length > kMaxNameLength) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

struct Mapping {
    void *address;
    size_t size;
};

// Opens the section file (creating it when create is set), checks that it is ours and private,
// and makes sure it holds at least size bytes: a file made here is extended, one only opened
// must be that long already (its maker extends it before anyone maps it). -1 on failure.
int OpenSectionFile(const std::string &path, size_t size, bool create) {
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return -1;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
              ((info.st_mode & 077) == 0 || fchmod(fd, 0600) == 0) &&
              (static_cast<size_t>(info.st_size) >= size ||
               (create && ftruncate(fd, static_cast<off_t>(size)) == 0));
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

// The mappings of this process by name. Looked up without making a string of the name: opening
// a section that does not exist allocates nothing.
std::mutex g_mappingsMutex;
std::map<std::string, Mapping, std::less<>> &Mappings() {
    static auto *mappings = new std::map<std::string, Mapping, std::less<>>; // used until exit
    return *mappings;
}

void *Remembered(const char *name, std::size_t size) {
    auto it = Mappings().find(std::string_view(name));
    if (it == Mappings().end()) return nullptr;
    return it->second.size >= size ? it->second.address : nullptr;
}

void *MapFile(int fd, const char *name, std::size_t size) {
    void *address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (address == MAP_FAILED) return nullptr;
    Mappings().emplace(name, Mapping{address, size});
    return address;
}

// Whether folder is a folder of ours, not a link.
bool IsOwnFolder(const char *folder) {
    struct stat info {};
    return lstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

} // namespace

void *MapSharedSection(const char *name, std::size_t size) {
    if (!IsValidName(name) || size == 0) return nullptr;
    std::lock_guard lock(g_mappingsMutex);
    if (Mappings().count(std::string_view(name)) != 0) return Remembered(name, size);

    std::string user = vbase::UserFolder();
    if (user.empty()) return nullptr;
    std::string folder = user + "/shared";
    if (!vbase::EnsurePrivateFolder(folder)) return nullptr;
    int fd = OpenSectionFile(folder + "/" + name + ".section", size, true);
    return fd < 0 ? nullptr : MapFile(fd, name, size);
}

void *OpenSharedSection(const char *name, std::size_t size) {
    if (!IsValidName(name) || size == 0) return nullptr;
    std::lock_guard lock(g_mappingsMutex);
    if (Mappings().count(std::string_view(name)) != 0) return Remembered(name, size);

    // The path in a buffer of its own: a section that does not exist costs one failed open.
    char folder[PATH_MAX], path[PATH_MAX];
    if (!vbase::WriteUserFolderPath(folder, sizeof folder)) return nullptr;
    const size_t user = std::strlen(folder);
    if (std::snprintf(folder + user, sizeof folder - user, "/shared") >=
        static_cast<int>(sizeof folder - user))
        return nullptr;
    if (std::snprintf(path, sizeof path, "%s/%s.section", folder, name) >= static_cast<int>(sizeof path))
        return nullptr;
    if (access(path, F_OK) != 0 || !IsOwnFolder(folder)) return nullptr;
    int fd = OpenSectionFile(path, size, false);
    return fd < 0 ? nullptr : MapFile(fd, name, size);
}

} // namespace vwin
