// Per-user shared sections: files of the private folder "shared" in the per-user folder,
// mapped shared into every process that asks for them.
#include "vwin/shared_section.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "vwin/user_folder.h"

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

// The folder of the sections: made private when create is set, else only found (a folder of
// ours, not a link). Empty when there is none.
std::string SectionFolder(bool create) {
    if (create) {
        std::string user = UserFolder();
        std::string folder = user + "/shared";
        return !user.empty() && EnsurePrivateFolder(folder) ? folder : std::string();
    }
    std::string user = UserFolderPath();
    std::string folder = user + "/shared";
    struct stat info {};
    bool ours = !user.empty() && lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                info.st_uid == geteuid();
    return ours ? folder : std::string();
}

void *MapSection(const char *name, std::size_t size, bool create) {
    if (!IsValidName(name) || size == 0) return nullptr;
    static std::mutex mutex;
    static auto *mappings = new std::map<std::string, Mapping>;
    std::lock_guard lock(mutex);
    auto it = mappings->find(name);
    if (it != mappings->end()) return it->second.size >= size ? it->second.address : nullptr;

    std::string folder = SectionFolder(create);
    if (folder.empty()) return nullptr;
    int fd = OpenSectionFile(folder + "/" + name + ".section", size, create);
    if (fd < 0) return nullptr;
    void *address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (address == MAP_FAILED) return nullptr;
    mappings->emplace(name, Mapping{address, size});
    return address;
}

} // namespace

void *MapSharedSection(const char *name, std::size_t size) {
    return MapSection(name, size, true);
}

void *OpenSharedSection(const char *name, std::size_t size) {
    return MapSection(name, size, false);
}

} // namespace vwin
