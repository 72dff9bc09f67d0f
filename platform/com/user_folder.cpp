/*
 * Finds the per-user settings folder from the environment and creates it on request. UserFolder
 * only works out a path, and EnsureFolder refuses the empty one it may return.
 */
#include "com/user_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace velmora::com {

namespace {

std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace

std::string UserFolder() {
    if (std::string home = Variable("VELMORA_HOME"); !home.empty()) return home;
    if (std::string config = Variable("XDG_CONFIG_HOME"); !config.empty()) return config + "/velmora";
    if (std::string home = Variable("HOME"); !home.empty()) return home + "/.config/velmora";
    return {};
}

Status EnsureFolder(const std::string &path) {
    if (path.empty()) return Status::Error(E_INVALIDARG, "no folder given");
    // Starts at 1 so that a leading slash gives no empty part. "/a/b" makes "/a" with mode 0755,
    // then "/a/b" with 0700.
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const bool last = slash == std::string::npos;
        const std::string part = last ? path : path.substr(0, slash);
        if (::mkdir(part.c_str(), last ? 0700 : 0755) != 0 && errno != EEXIST) {
            return Status::Error(E_FAIL, "cannot create folder \"" + part + "\": " + std::strerror(errno));
        }
        if (last) break;
    }
    struct stat info {};
    // mkdir also reports EEXIST for an ordinary file of that name, so only stat shows whether a
    // folder is there.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return Status::Error(E_FAIL, "\"" + path + "\" is not a folder");
    }
    return Status::Ok();
}

} // namespace velmora::com
