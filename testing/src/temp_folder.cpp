/*
 * Creates temporary folders that live as long as an object, and points VELMORA_HOME at one of
 * them. The constructor makes the folder, Write and Read work on files inside it, and the
 * destructor removes it with all its contents. TempHome owns such a folder and also saves and
 * restores the environment variable.
 */
#include "vtesting/temp_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vtesting {
namespace {

std::string MakeTemporaryFolder(const std::string &prefix) {
    std::error_code failed;
    const std::filesystem::path top = std::filesystem::temp_directory_path(failed);
    std::string pattern = ((failed ? std::filesystem::path("/tmp") : top) / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X in place, so the pattern must be writable; afterwards it holds
    // the path to return.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(("cannot make a temporary folder " + pattern).c_str());
        std::abort();
    }
    return pattern;
}

} // namespace

TempFolder::TempFolder(const std::string &prefix) : path_(MakeTemporaryFolder(prefix)) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string &name, const std::string &text) const {
    std::ofstream(File(name), std::ios::binary) << text;
}

std::string TempFolder::Read(const std::string &name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TempHome::TempHome() : folder_("velmora-home") {
    if (const char *old = std::getenv("VELMORA_HOME")) saved_ = old, hadOld_ = true;
    setenv("VELMORA_HOME", folder_.Path().c_str(), 1);
}

TempHome::~TempHome() {
    if (hadOld_) {
        setenv("VELMORA_HOME", saved_.c_str(), 1);
    } else {
        unsetenv("VELMORA_HOME");
    }
}

const std::string &ProcessTestHome() {
    // Made at the first call and kept until the process exits, so its callers share one folder.
    static const TempHome home;
    return home.Folder();
}

} // namespace vtesting
