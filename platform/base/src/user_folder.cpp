// Finding the per-user folder and holding the one rule for private folders.
#include "vbase/user_folder.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vbase {
namespace {

// Plain C strings, so that the path can be found without allocating.
const char *FromEnvironment(const char *name) {
    const char *value = std::getenv(name);
    return value && value[0] != '\0' ? value : nullptr;
}

// The pointer belongs to the environment or to getpwuid's static storage, so it must be used
// before either changes; WriteUserFolderPath copies the text at once.
const char *HomeFolder() {
    if (const char *home = FromEnvironment("HOME")) return home;
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_dir && entry->pw_dir[0] != '\0' ? entry->pw_dir : nullptr;
}

// Returns false so that a caller can give its reason and fail in one statement.
bool Refuse(std::string *why, const std::string &reason) {
    if (why) *why = reason;
    return false;
}

std::string Quoted(const std::string &path) {
    return "\"" + path + "\"";
}

// mkdir -p: the missing folders on the way are made private too.
bool MakeFolders(const std::string &path, std::string *why) {
    // The search starts at 1 to pass over the leading "/". For "/a/b" it finds the slash at 2 and
    // makes "/a", then finds none and makes the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST also comes back for a plain file. One in the middle of the path makes the next
        // mkdir fail; one at the end is caught by the folder check in EnsurePrivateFolder.
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return Refuse(why, "cannot create the folder " + Quoted(prefix) + ": " + std::strerror(errno));
        if (slash == std::string::npos) return true;
    }
}

} // namespace

bool WriteUserFolderPath(char *buffer, std::size_t size) {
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
    // snprintf returns the length the full text needs without its NUL, so a length equal to size
    // has already been cut: "/v/home" has 7 characters and needs 8 bytes.
    if (length < 0 || static_cast<std::size_t>(length) >= size) return false;
    // Stops at one character, so that "/" itself is not trimmed to nothing.
    while (length > 1 && buffer[length - 1] == '/')
        buffer[--length] = '\0';
    return true;
}

std::string UserFolderPath() {
    char buffer[PATH_MAX];
    return WriteUserFolderPath(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool EnsurePrivateFolder(const std::string &path, std::string *why) {
    if (path.empty()) return Refuse(why, "no folder given");
    if (!MakeFolders(path, why)) return false;
    struct stat info {};
    // lstat describes a link itself and not its target, so a link fails the folder test that
    // follows.
    if (lstat(path.c_str(), &info) != 0)
        return Refuse(why, "cannot look at the folder " + Quoted(path) + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) return Refuse(why, Quoted(path) + " is not a folder");
    // Comes before chmod, which would succeed for root on another user's folder.
    if (info.st_uid != geteuid())
        return Refuse(why, "the folder " + Quoted(path) + " belongs to another user (uid " +
                               std::to_string(info.st_uid) + ")");
    // 077 covers the group's and others' bits: 0755 leaves 055 and is closed, while 0700 leaves 0
    // and is not touched.
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return Refuse(why, "the folder " + Quoted(path) +
                               " is open to other users and cannot be closed: " + std::strerror(errno));
    return true;
}

std::string UserFolder(std::string *why) {
    const std::string folder = UserFolderPath();
    if (folder.empty()) {
        Refuse(why, "there is no per-user folder (set VELMORA_HOME, XDG_CONFIG_HOME or HOME)");
        return {};
    }
    return EnsurePrivateFolder(folder, why) ? folder : std::string();
}

} // namespace vbase
