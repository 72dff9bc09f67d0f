// The two settings as the add-in reads and writes them.
#include <gtest/gtest.h>

#include "settings.h"
#include "temp_folder.h"
#include "user_folder.h"

namespace velmora::lumbrix {
namespace {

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

TEST(UserFolder, FirstOfTheVariablesThatIsSetAndNotEmpty) {
    TempFolder root;
    const std::string velmora = root.file("v"), config = root.file("x"), home = root.file("h");
    const struct {
        const char *velmoraHome, *xdgConfigHome, *homeVariable;
        std::string expected;
    } cases[] = {
        {velmora.c_str(), config.c_str(), home.c_str(), velmora},
        {"", config.c_str(), home.c_str(), config + "/velmora"},
        {"", "", home.c_str(), home + "/.config/velmora"},
        {"", "", "", ""},
    };
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    for (const auto &c : cases) {
        setenv("VELMORA_HOME", c.velmoraHome, 1);
        setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
        setenv("HOME", c.homeVariable, 1);
        EXPECT_EQ(userFolder(), c.expected);
        if (!c.expected.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        }
    }
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

// The process-wide file lives in the per-user folder: $VELMORA_HOME, set for every test run.
TEST(Settings, ProcessWideFileIsInThePerUserFolder) {
    TempFolder home;
    setenv("VELMORA_HOME", home.path().c_str(), 1);
    home.write("Lumbrix.ini", "[StateChart]\nMaxLevel=7\n");
    EXPECT_EQ(settingsFilePath(), home.file("Lumbrix.ini"));
    EXPECT_EQ(ProcessSettings::instance().maxLevel(), 7);
    EXPECT_EQ(ProcessSettings::instance().update({3, 1}), "");
    EXPECT_EQ(home.read("Lumbrix.ini"), "[StateChart]\nMaxLevel=3\nFileType=1\n");
}

}  // namespace
}  // namespace velmora::lumbrix
