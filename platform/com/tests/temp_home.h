// Points VELMORA_HOME at a fresh temporary folder for one test and removes it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::com::testing {

// Not copyable, because two destructors would both restore the variable and remove the folder. The
// environment belongs to the whole process, so objects that overlap must end in reverse order of
// creation.
class TempHome {
public:
    TempHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-home-XXXXXX").string();
        // mkdtemp fills in the X characters in place, hence the writable string.
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        const char *old = std::getenv("VELMORA_HOME");
        if (old != nullptr) saved_ = old, hadOld_ = true;
        ::setenv("VELMORA_HOME", folder_.c_str(), 1);
    }
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;
    ~TempHome() {
        if (hadOld_) {
            ::setenv("VELMORA_HOME", saved_.c_str(), 1);
        } else {
            ::unsetenv("VELMORA_HOME");
        }
        // Taking an error code keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string &Folder() const { return folder_; }

private:
    std::string folder_;
    std::string saved_;
    bool hadOld_ = false;
};

} // namespace velmora::com::testing
