// The two settings as the add-in reads and writes them.
#include <gtest/gtest.h>

#include "lumbrix/settings/settings.h"
#include "vtesting/temp_folder.h"

#include <cstdlib>
#include <filesystem>

namespace velmora::lumbrix {
namespace {

using vtesting::TempFolder;

TEST(Settings, MissingFileKeyOrValueGivesTheDefaults) {
    TempFolder folder;
    EXPECT_EQ(readSettings(IniFile(folder.file("Lumbrix.ini"))), (SettingsValues{4, 0}));
    folder.write("Lumbrix.ini", "[StateChart]\nMaxLevel=\n");
    EXPECT_EQ(readSettings(IniFile(folder.file("Lumbrix.ini"))), (SettingsValues{4, 0}));
}

TEST(Settings, ValuesAreTheirLeadingNumbers) {
    TempFolder folder;
    folder.write("Lumbrix.ini", "[StateChart]\nMaxLevel=6 levels\nFileType=1\n");
    const SettingsValues values = readSettings(IniFile(folder.file("Lumbrix.ini")));
    EXPECT_EQ(values, (SettingsValues{6, 1}));
    EXPECT_EQ(values.sourceExtension(), ".c");
}

TEST(Settings, EveryFileTypeButZeroMeansC) {
    EXPECT_EQ((SettingsValues{4, 0}).sourceExtension(), ".cpp");
    EXPECT_EQ((SettingsValues{4, 1}).sourceExtension(), ".c");
    EXPECT_EQ((SettingsValues{4, 7}).sourceExtension(), ".c");
}

TEST(Settings, UpdateWritesTheFileAndTheValues) {
    TempFolder folder;
    ProcessSettings settings{IniFile(folder.file("Lumbrix.ini"))};
    EXPECT_EQ(settings.update({6, 1}), "");
    EXPECT_EQ(settings.values(), (SettingsValues{6, 1}));
    EXPECT_EQ(settings.sourceExtension(), ".c");
    EXPECT_EQ(folder.read("Lumbrix.ini"), "[StateChart]\nMaxLevel=6\nFileType=1\n");
}

TEST(Settings, AFailedUpdateKeepsTheValues) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("Lumbrix.ini"));
    ProcessSettings settings{IniFile(folder.file("Lumbrix.ini"))};
    EXPECT_NE(settings.update({6, 1}), "");
    EXPECT_EQ(settings.values(), (SettingsValues{4, 0}));
}

// The process-wide file lives in the per-user folder: $VELMORA_HOME, set for every test run.
TEST(Settings, ProcessWideFileIsInThePerUserFolder) {
    TempFolder root;
    const std::string home = root.file("home"); // made on the first write
    // The tests after this one find VELMORA_HOME as the run set it.
    struct RestoredAtEnd {
        const char *old = std::getenv("VELMORA_HOME");
        std::string saved = old ? old : "";
        ~RestoredAtEnd() { old ? setenv("VELMORA_HOME", saved.c_str(), 1) : unsetenv("VELMORA_HOME"); }
    } restored;
    setenv("VELMORA_HOME", home.c_str(), 1);
    EXPECT_EQ(settingsFilePath(), home + "/Lumbrix.ini");
    EXPECT_EQ(ProcessSettings::instance().maxLevel(), 4);
    EXPECT_EQ(ProcessSettings::instance().update({3, 1}), "");
    EXPECT_EQ(root.read("home/Lumbrix.ini"), "[StateChart]\nMaxLevel=3\nFileType=1\n");
}

} // namespace
} // namespace velmora::lumbrix
