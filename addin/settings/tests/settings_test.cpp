// The two settings as the add-in reads and writes them.
#include <gtest/gtest.h>

#include "lumbrix/settings/settings.h"
#include "vtesting/temp_folder.h"

#include <cstdlib>
#include <filesystem>

namespace velmora::lumbrix {
namespace {

using vtesting::TempFolder;

// Checks how the level and file type are read from the ini file, turned into a source extension
// and written back. Most tests work on a file in their own temporary folder, and a successful
// update is expected to change both the file and the values in memory. The last test goes through
// the process-wide instance instead, and so has to redirect the per-user folder first.
TEST(Settings, MissingFileKeyOrValueGivesTheDefaults) {
    TempFolder folder;
    EXPECT_EQ(ReadSettings(IniFile(folder.File("Lumbrix.ini"))), (SettingsValues{4, 0}));
    // One file covers two cases: MaxLevel is present without a value, and FileType is absent.
    folder.Write("Lumbrix.ini", "[StateChart]\nMaxLevel=\n");
    EXPECT_EQ(ReadSettings(IniFile(folder.File("Lumbrix.ini"))), (SettingsValues{4, 0}));
}

TEST(Settings, ValuesAreTheirLeadingNumbers) {
    TempFolder folder;
    // Reading stops at the first character that is not part of the number, so "6 levels" counts as
    // 6.
    folder.Write("Lumbrix.ini", "[StateChart]\nMaxLevel=6 levels\nFileType=1\n");
    const SettingsValues values = ReadSettings(IniFile(folder.File("Lumbrix.ini")));
    EXPECT_EQ(values, (SettingsValues{6, 1}));
    EXPECT_EQ(values.SourceExtension(), ".c");
}

TEST(Settings, EveryFileTypeButZeroMeansC) {
    EXPECT_EQ((SettingsValues{4, 0}).SourceExtension(), ".cpp");
    EXPECT_EQ((SettingsValues{4, 1}).SourceExtension(), ".c");
    EXPECT_EQ((SettingsValues{4, 7}).SourceExtension(), ".c");
}

TEST(Settings, UpdateWritesTheFileAndTheValues) {
    TempFolder folder;
    ProcessSettings settings{IniFile(folder.File("Lumbrix.ini"))};
    EXPECT_EQ(settings.Update({6, 1}), "");
    EXPECT_EQ(settings.Values(), (SettingsValues{6, 1}));
    EXPECT_EQ(settings.SourceExtension(), ".c");
    EXPECT_EQ(folder.Read("Lumbrix.ini"), "[StateChart]\nMaxLevel=6\nFileType=1\n");
}

TEST(Settings, AFailedUpdateKeepsTheValues) {
    TempFolder folder;
    // A directory under the file's name makes the write fail.
    std::filesystem::create_directory(folder.File("Lumbrix.ini"));
    ProcessSettings settings{IniFile(folder.File("Lumbrix.ini"))};
    // A non-empty result is the error text; its wording is left open here.
    EXPECT_NE(settings.Update({6, 1}), "");
    EXPECT_EQ(settings.Values(), (SettingsValues{4, 0}));
}

// The process-wide file lives in the per-user folder: $VELMORA_HOME, set for every test run.
TEST(Settings, ProcessWideFileIsInThePerUserFolder) {
    TempFolder root;
    const std::string home = root.File("home"); // made on the first write
    // The tests after this one find VELMORA_HOME as the run set it.
    struct RestoredAtEnd {
        const char *old = std::getenv("VELMORA_HOME");
        // Copied before setenv runs, because that call may invalidate the pointer from getenv.
        // Afterwards the pointer only tells whether the variable was set.
        std::string saved = old ? old : "";
        // A variable that was unset is removed again rather than left behind as an empty one.
        ~RestoredAtEnd() { old ? setenv("VELMORA_HOME", saved.c_str(), 1) : unsetenv("VELMORA_HOME"); }
    } restored;
    // Has to come before the path is asked for and the instance is used, or the update below could
    // land in the user's real folder.
    setenv("VELMORA_HOME", home.c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), home + "/Lumbrix.ini");
    EXPECT_EQ(ProcessSettings::Instance().MaxLevel(), 4);
    EXPECT_EQ(ProcessSettings::Instance().Update({3, 1}), "");
    EXPECT_EQ(root.Read("home/Lumbrix.ini"), "[StateChart]\nMaxLevel=3\nFileType=1\n");
}

} // namespace
} // namespace velmora::lumbrix
