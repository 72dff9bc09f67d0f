#include "test_home.h"

#include <cstdlib>
#include <filesystem>

namespace vwin::testing {
namespace {

struct Home {
    std::string path;
    Home() {
        // In the temporary folder ($TMPDIR), like every temporary file of the tests.
        std::string pattern = (std::filesystem::temp_directory_path() / "vwin-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        setenv("VELMORA_HOME", path.c_str(), 1);
    }
    ~Home() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Made before main, so that no test sees the real per-user folder.
const Home g_home;

} // namespace

const std::string &TestHome() { return g_home.path; }

} // namespace vwin::testing
