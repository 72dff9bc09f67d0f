// Finding and making the per-user folder and private folders in it.
#include "vwin/user_folder.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "user_folder_path.h"

namespace vwin {
namespace {

// Derives one per-user folder path from the environment and makes folders on request. The first
// non-empty of VELMORA_HOME, XDG_CONFIG_HOME and the home folder decides, and a variable set to an
// empty value counts as unset. WriteUserFolderPath only formats that choice, UserFolderPath wraps
// it in a string, and UserFolder also makes the missing folders. Failure travels up as false or an
// empty string.
const char *FromEnvironment(const char *name) {
    const char *value = std::getenv(name);
    return value && value[0] != '\0' ? value : nullptr;
}

const char *HomeFolder() {
    if (const char *home = FromEnvironment("HOME")) return home;
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_dir && entry->pw_dir[0] != '\0' ? entry->pw_dir : nullptr;
}

// mkdir -p, making missing folders with mode 0700.
bool MakeFolders(const std::string &path) {
    // The search starts at 1 to step over a leading slash: /a/b gives /a, then the whole path once
    // find returns npos.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST also comes back for a plain file, so only stat settles that the path is a folder.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool WriteUserFolderPath(char *buffer, size_t size) {
    int length;
    if (const char *own = FromEnvironment("VELMORA_HOME")) {
        length = std::snprintf(buffer, size, "%s", own);
    } else if (const char *config = FromEnvironment("XDG_CONFIG_HOME")) {
        length = std::snprintf(buffer, size, "%s/velmora", config);
    } else if (const char *home = HomeFolder()) {
        length = std::snprintf(buffer, size, "%s/.config/velmora", home);
    } else {
        return false;
    }
    // snprintf returns the untruncated length; a length equal to size leaves no room for the
    // terminator.
    if (length < 0 || static_cast<size_t>(length) >= size) return false;
    while (length > 1 && buffer[length - 1] == '/')
        buffer[--length] = '\0';
    return true;
}

std::string UserFolderPath() {
    char buffer[PATH_MAX];
    return WriteUserFolderPath(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string UserFolder() {
    std::string folder = UserFolderPath();
    return !folder.empty() && MakeFolders(folder) ? folder : std::string();
}

bool EnsurePrivateFolder(const std::string &path) {
    if (path.empty() || (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)) return false;
    struct stat info {};
    // lstat does not follow links, so a symbolic link to a folder is refused.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return false;
    // Mode 0755 leaves 055 under the mask and is tightened to 0700.
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace vwin
