/*
 * Checks where temporary folders appear, who may enter them, that bytes come back unchanged and
 * that nothing stays behind. The objects under test live in inner blocks, so the checks after a
 * block see what their destructors did. The path is copied out first, because the object is gone
 * by then.
 */
#include "vtesting/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
  public:
    ScopedVariable(const char *name, const std::string &value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // gave.
        if (const char *old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char *name_;
    std::string old_;
    bool had_ = false;
};

TEST(TempFolderTest, LivesUnderTmpdirAndGoesWithEverythingInIt) {
    vtesting::TempFolder top("outer");
    std::string made;
    {
        ScopedVariable tmpdir("TMPDIR", top.Path());
        vtesting::TempFolder folder;
        made = folder.Path();
        EXPECT_EQ(fs::path(made).parent_path(), fs::path(top.Path()));
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        folder.Write("a.txt", "line\r\n");
        EXPECT_EQ(folder.Read("a.txt"), "line\r\n");
        // Nested folders make the removal prove that it is recursive.
        fs::create_directories(folder.File("deep/er"));
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST(TempFolderTest, TempHomeNamesTheFolderAndPutsTheOldValueBack) {
    ScopedVariable before("VELMORA_HOME", "/earlier");
    std::string home;
    {
        vtesting::TempHome temp;
        home = temp.Folder();
        EXPECT_EQ(std::getenv("VELMORA_HOME"), home);
        EXPECT_TRUE(fs::is_directory(home));
    }
    EXPECT_STREQ(std::getenv("VELMORA_HOME"), "/earlier");
    EXPECT_FALSE(fs::exists(home));
}

} // namespace
