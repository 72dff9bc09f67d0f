// The files the report and the saved copy are never written over: the solution and project files
// and every project item, also missing ones, compared by normalised path and by identity on disk.
// Save refuses such a choice, the report itself, a folder and a missing folder with a message box
// and shows the save dialog again; it asks before it replaces a file. A copy that cannot be written
// is reported and the dialog stays with its report.
#include "protected_files.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace velmora::lumbrix::linecount {
namespace {

std::string Normalised(const std::string &path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    return absolute.lexically_normal().string();
}

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

ProtectedFiles::ProtectedFiles(std::vector<std::string> paths) : paths_(std::move(paths)) {
    for (std::string &path : paths_)
        path = Normalised(path);
}

bool ProtectedFiles::Contains(const std::string &path) const {
    const std::string wanted = Normalised(path);
    if (std::find(paths_.begin(), paths_.end(), wanted) != paths_.end()) return true;
    struct stat target {};
    if (::stat(wanted.c_str(), &target) != 0) return false;
    struct stat candidate {};
    return std::any_of(paths_.begin(), paths_.end(), [&](const std::string &protectedPath) {
        return ::stat(protectedPath.c_str(), &candidate) == 0 && SameFile(target, candidate);
    });
}

} // namespace velmora::lumbrix::linecount
