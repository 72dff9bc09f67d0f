// Finding and making the per-user folder and private folders in it.
#include "vwin/user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vwin {
namespace {

std::string FromEnvironment(const char *name) {
    const char *value = std::getenv(name);
    return value && value[0] != '\0' ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = FromEnvironment("HOME");
    if (!home.empty()) return home;
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

// mkdir -p, making missing folders with mode 0700.
bool MakeFolders(const std::string &path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string UserFolderPath() {
    std::string folder = FromEnvironment("VELMORA_HOME");
    if (folder.empty()) {
        std::string config = FromEnvironment("XDG_CONFIG_HOME");
        if (config.empty()) {
            std::string home = HomeFolder();
            if (home.empty()) return {};
            config = home + "/.config";
        }
        folder = config + "/velmora";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string UserFolder() {
    std::string folder = UserFolderPath();
    return !folder.empty() && MakeFolders(folder) ? folder : std::string();
}

bool EnsurePrivateFolder(const std::string &path) {
    if (path.empty() || (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)) return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace vwin
