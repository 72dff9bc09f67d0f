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
#include <mutex>
#include <string>
#include <vector>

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
    char name[kMaxNameLength + 1];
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

// The mappings of this process. A process maps a handful of sections, so a list searched by name
// does: a look-up makes no string of the name, and opening a section that does not exist
// allocates nothing.
std::mutex g_mappingsMutex;
std::vector<Mapping> &Mappings() {
    static auto *mappings = new std::vector<Mapping>; // used until exit
    return *mappings;
}

const Mapping *FindMapping(const char *name) {
    for (const Mapping &mapping : Mappings())
        if (std::strcmp(mapping.name, name) == 0) return &mapping;
    return nullptr;
}

// The remembered mapping's address when it holds at least size bytes.
void *Remembered(const Mapping &mapping, std::size_t size) {
    return mapping.size >= size ? mapping.address : nullptr;
}

void *MapFile(int fd, const char *name, std::size_t size) {
    void *address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (address == MAP_FAILED) return nullptr;
    Mapping mapping{{}, address, size};
    std::memcpy(mapping.name, name, std::strlen(name) + 1); // a valid name fits
    Mappings().push_back(mapping);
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
    if (const Mapping *known = FindMapping(name)) return Remembered(*known, size);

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
    if (const Mapping *known = FindMapping(name)) return Remembered(*known, size);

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
