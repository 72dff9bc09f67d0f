/*
 * Checks the per-user folder on the real file system and through the real environment. The fixture
 * gives its tests a temporary folder in which they set up missing, open, linked and foreign
 * folders and look at the resulting modes. Tests that set environment variables save the old
 * values first and put them back at the end, since the environment is shared by the whole process.
 */
#include "vbase/user_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives the permission bits alone, or 0 when the path cannot be looked at, so a missing folder
// never matches the modes expected here. A link is not followed.
mode_t ModeOf(const fs::path &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A fresh folder under TMPDIR for one test, removed afterwards.
class PrivateFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vbase-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so top_ can take it from pattern
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure there and does not throw, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }
    fs::path top_;
};

TEST_F(PrivateFolderTest, MakesMissingFoldersPrivate) {
    // Two levels are missing, so the parent's mode is checked as well as the folder's own.
    const fs::path deep = top_ / "a" / "b";
    std::string why;
    ASSERT_TRUE(vbase::EnsurePrivateFolder(deep.string(), &why)) << why;
    EXPECT_EQ(ModeOf(top_ / "a"), 0700u);
    EXPECT_EQ(ModeOf(deep), 0700u);
    EXPECT_TRUE(vbase::EnsurePrivateFolder(deep.string())) << "a second call finds it as it is";
}

TEST_F(PrivateFolderTest, ClosesAnOwnFolderOpenToOthers) {
    const fs::path open = top_ / "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, for example to 0755 under 022; chmod sets the full
    // 0777 whatever the umask is.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ASSERT_TRUE(vbase::EnsurePrivateFolder(open.string()));
    EXPECT_EQ(ModeOf(open), 0700u);
}

TEST_F(PrivateFolderTest, RefusesWhatIsNoFolderOfOurs) {
    const fs::path file = top_ / "file";
    std::ofstream(file) << "x";
    const fs::path link = top_ / "link";
    const fs::path target = top_ / "target";
    fs::create_directory(target);
    ::chmod(target.c_str(), 0755);
    fs::create_directory_symlink(target, link);
    // Someone else's folder: as root, one handed to another user; otherwise the root folder.
    fs::path foreign = "/";
    if (::geteuid() == 0) {
        foreign = top_ / "foreign";
        fs::create_directory(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 4242, 4242), 0);
    }
    // The path below a file gets past the file itself, since mkdir reports EEXIST for it, and
    // fails one step further down. The empty path is refused before anything is made.
    const struct {
        fs::path path;
        const char *reason;
    } cases[] = {
        {file, "is not a folder"},
        {link, "is not a folder"},
        {foreign, "belongs to another user"},
        {top_ / "file" / "below", "cannot create the folder"},
        {"", "no folder given"},
    };
    for (const auto &c : cases) {
        std::string why;
        EXPECT_FALSE(vbase::EnsurePrivateFolder(c.path.string(), &why)) << c.path;
        // Looks for a part of the message, as the full text also holds the path and sometimes the
        // system's error.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
    }
    // Had the link been followed, the target would have been closed from 0755 to 0700.
    EXPECT_EQ(ModeOf(target), 0755u) << "a link's target is left alone";
}

TEST_F(PrivateFolderTest, UserFolderIsMadePrivate) {
    const char *old = std::getenv("VELMORA_HOME");
    // Copied before setenv, which may invalidate the text old points at; afterwards old only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    const fs::path home = top_ / "home";
    ::setenv("VELMORA_HOME", home.c_str(), 1);
    std::string why;
    EXPECT_EQ(vbase::UserFolder(&why), home.string()) << why;
    EXPECT_EQ(ModeOf(home), 0700u);
    if (old) {
        ::setenv("VELMORA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("VELMORA_HOME");
    }
}

TEST(UserFolderTest, FollowsTheVariablesInOrder) {
    const passwd *entry = getpwuid(geteuid());
    // Expected result when all three variables are unset, built from the same password entry that
    // HomeFolder falls back to.
    const std::string own =
        entry && entry->pw_dir ? std::string(entry->pw_dir) + "/.config/velmora" : std::string();
    const char *names[] = {"VELMORA_HOME", "XDG_CONFIG_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char *value = std::getenv(names[i]);
        // Kept apart from the value, so that a variable set to the empty string is restored as
        // empty and not removed.
        had[i] = value != nullptr;
        if (had[i]) saved[i] = value;
    }
    // nullptr unsets a variable and "" sets it empty; both must make the lookup move on to the
    // next one. A null expected path stands for own.
    const struct {
        const char *velmora, *xdg, *home;
        const char *expected;
    } cases[] = {
        {"/v", "/x", "/h", "/v"},
        {"", "/x", "/h", "/x/velmora"},
        {nullptr, nullptr, "/h", "/h/.config/velmora"},
        {"/v/", nullptr, nullptr, "/v"},
        {nullptr, nullptr, nullptr, nullptr}, // the password entry's home
    };
    for (const auto &c : cases) {
        const char *values[] = {c.velmora, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr) {
                ::setenv(names[i], values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        EXPECT_EQ(vbase::UserFolderPath(), c.expected ? std::string(c.expected) : own);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            ::setenv(names[i], saved[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

// The path written into the caller's buffer is the one UserFolderPath gives; one that does not
// fit is refused rather than cut short.
TEST(UserFolderTest, WritesThePathOnlyIntoABufferThatHoldsIt) {
    const char *old = std::getenv("VELMORA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("VELMORA_HOME", "/v/home/", 1);
    // Holds exactly "/v/home": 7 characters and the NUL. With the trailing slash the text needs 9
    // bytes and is refused, because the size is checked before the slash is trimmed.
    char buffer[8];
    EXPECT_FALSE(vbase::WriteUserFolderPath(buffer, sizeof buffer)) << "the trailing slash needs room";
    ::setenv("VELMORA_HOME", "/v/home", 1);
    ASSERT_TRUE(vbase::WriteUserFolderPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/v/home");
    EXPECT_EQ(vbase::UserFolderPath(), "/v/home");
    // With 7 bytes there is no room for the NUL, so the length 7 already counts as too long.
    EXPECT_FALSE(vbase::WriteUserFolderPath(buffer, sizeof buffer - 1));
    if (old) {
        ::setenv("VELMORA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("VELMORA_HOME");
    }
}

} // namespace
