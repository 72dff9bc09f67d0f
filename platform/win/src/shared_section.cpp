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

// Opens (creating) the section file, checks that it is ours and private, and makes it at
// least size bytes long. -1 on failure.
int OpenSectionFile(const std::string &path, size_t size) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
              ((info.st_mode & 077) == 0 || fchmod(fd, 0600) == 0) &&
              (static_cast<size_t>(info.st_size) >= size || ftruncate(fd, static_cast<off_t>(size)) == 0);
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void *MapSharedSection(const char *name, std::size_t size) {
    if (!IsValidName(name) || size == 0) return nullptr;
    static std::mutex mutex;
    static auto *mappings = new std::map<std::string, Mapping>;
    std::lock_guard lock(mutex);
    auto it = mappings->find(name);
    if (it != mappings->end()) return it->second.size >= size ? it->second.address : nullptr;

    std::string user = vbase::UserFolder();
    if (user.empty()) return nullptr;
    std::string folder = user + "/shared";
    if (!vbase::EnsurePrivateFolder(folder)) return nullptr;
    int fd = OpenSectionFile(folder + "/" + name + ".section", size);
    if (fd < 0) return nullptr;
    void *address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (address == MAP_FAILED) return nullptr;
    mappings->emplace(name, Mapping{address, size});
    return address;
}

} // namespace vwin
