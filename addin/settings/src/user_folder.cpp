/*
 * Picks the per-user folder from the first environment variable that is set and not empty, and
 * creates it when missing; an empty result means that no folder could be named or created.
 */
#include "user_folder.h"

#include <cstdlib>
#include <filesystem>

namespace velmora::lumbrix {
namespace {

std::string variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string folderPath() {
    if (std::string home = variable("VELMORA_HOME"); !home.empty()) return home;
    if (std::string config = variable("XDG_CONFIG_HOME"); !config.empty()) return config + "/velmora";
    if (std::string home = variable("HOME"); !home.empty()) return home + "/.config/velmora";
    return {};
}

}  // namespace

std::string userFolder() {
    const std::string path = folderPath();
    if (path.empty()) return {};
    std::error_code error;
    // A folder that already exists keeps its permissions; only one created here is cut down to
    // owner access.
    if (std::filesystem::is_directory(path, error)) return path;
    if (!std::filesystem::create_directories(path, error)) return {};
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
    return path;
}

}  // namespace velmora::lumbrix
