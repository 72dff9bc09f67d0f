/*
 * Exercises ReadRegularFile and ReplaceFileSafely against real files. Each test gets a fresh
 * folder under the system's temporary directory, builds its files there with Write, and the folder
 * is deleted when the test ends. The read tests cover exact bytes, refusal reasons and the size
 * limit. The replace tests check the outcome on disk through Contents and Names, after a success
 * and after a write that runs into a size limit or a full disk.
 */
#include "velmora/files/file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "vtesting/file_size_limit.h"
#include "vtesting/full_file_system.h"

namespace velmora::files {
namespace {

namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-files-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the pattern must be a mutable
        // string; afterwards it holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string &name) const { return (folder_ / name).string(); }
    std::string Write(const std::string &name, const std::string &text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    static std::string Contents(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Nothing but the named files: no temporary file was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> found;
        for (const auto &entry : fs::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no specified order; sorting lets tests compare with a fixed
        // list.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder_;
};

TEST_F(FileAccessTest, ReadsARegularFileWhole) {
    // The length is explicit because a plain C string would stop at the NUL: 5 + 2 + 6 + 1 + 5 =
    // 19 bytes.
    const std::string text = std::string("first\r\nsecond\0third", 19);
    EXPECT_EQ(ReadRegularFile(Write("a.c", text)), text);
    EXPECT_EQ(ReadRegularFile(Write("empty.c", "")), "");
}

TEST_F(FileAccessTest, RefusesWhatIsNoRegularFileOrTooLarge) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0); // nobody writes: an open would wait for ever
    fs::create_directory(Path("folder"));
    {
        std::ofstream(Path("sparse"), std::ios::binary);
        fs::resize_file(Path("sparse"), kReadLimit + 1); // no disk space, but past the limit
    }
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},    {"/dev/urandom", "is not a regular file"},
        {Path("pipe"), "is not a regular file"},   {Path("folder"), "is a folder"},
        {Path("sparse"), "is larger than 64 MiB"}, {Path("missing"), "No such file or directory"},
    };
    for (const auto &c : cases) {
        // Declared inside the loop so that a reason left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_EQ(ReadRegularFile(c.file, &error), std::nullopt) << c.file;
        EXPECT_EQ(error, c.reason) << c.file;
    }
}

TEST_F(FileAccessTest, ReadsUpToTheLimitAndNoMore) {
    const std::string file = Write("ten", "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9.
    EXPECT_EQ(ReadRegularFile(file, nullptr, 10), "0123456789");
    std::string error;
    EXPECT_EQ(ReadRegularFile(file, &error, 9), std::nullopt);
    EXPECT_EQ(error, "is larger than 9 bytes");
}

TEST_F(FileAccessTest, ReplacesAFileAndKeepsItsMode) {
    const std::string file = Write("settings.ini", "old");
    // 0640 differs from mkstemp's 0600 and from the 0644 that a umask of 022 usually gives, so a
    // mode that was not carried over shows up.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(ReplaceFileSafely(file, "new text", &error)) << error;
    EXPECT_EQ(Contents(file), "new text");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    ASSERT_TRUE(ReplaceFileSafely(Path("fresh.ini"), "fresh", &error)) << error;
    EXPECT_EQ(Contents(Path("fresh.ini")), "fresh");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.ini", "settings.ini"}));
}

TEST_F(FileAccessTest, AFailedWriteLeavesTheFileAsItWasAndSaysWhy) {
    const std::string original(100, 'o');
    const std::string file = Write("settings.ini", original);
    std::string error;
    {
        // The 100-byte original fits under this limit but the 2048-byte replacement does not, so
        // the write fails partway with EFBIG, the "File too large" below.
        const velmora::testing::FileSizeLimit limit(1024);
        EXPECT_FALSE(ReplaceFileSafely(file, std::string(2048, 'n'), &error));
    }
    EXPECT_EQ(error, "cannot write " + file + ": File too large");
    EXPECT_EQ(Contents(file), original);
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"});
}

TEST_F(FileAccessTest, AFullDiskLeavesTheFileAsItWas) {
    const std::string file = Path("settings.ini");
    const std::string original(100, 'o');
    // The first callable writes the original, the second attempts the replacement and folds its
    // checks into one bool, which comes back as the result.
    const auto result = velmora::testing::RunOnFullFileSystem(
        folder_.string(), [&] { std::ofstream(file, std::ios::binary) << original; },
        [&] {
            std::string error;
            const bool written = ReplaceFileSafely(file, std::string(2048, 'n'), &error);
            return !written && error == "cannot write " + file + ": No space left on device" &&
                   Contents(file) == original;
        });
    // Without a mount namespace the case cannot be set up, so it counts as skipped, not failed.
    if (result == velmora::testing::FullDiskResult::kUnavailable) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, velmora::testing::FullDiskResult::kPassed);
}

} // namespace
} // namespace velmora::files
