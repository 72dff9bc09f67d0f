// Reading and writing keys of an ini file.
#include <gtest/gtest.h>

#include <climits>

#include "ini_file.h"
#include "velmora/testing/file_size_limit.h"
#include "vtesting/temp_folder.h"

#include <filesystem>

namespace velmora::lumbrix {
namespace {

using vtesting::TempFolder;

TEST(IniFile, ReadsKeysOfTheirSectionOnly) {
    TempFolder folder;
    folder.write("a.ini",
                 "; settings\r\n"
                 "[Other]\r\n"
                 "MaxLevel=9\r\n"
                 "[ statechart ]\r\n"
                 "  maxlevel =  6 \r\n"
                 "Empty=\r\n"
                 "Quoted=\" x \"\r\n");
    IniFile ini(folder.file("a.ini"));
    EXPECT_EQ(ini.readString("StateChart", "MaxLevel"), "6");
    EXPECT_EQ(ini.readString("StateChart", "Empty"), "");
    EXPECT_EQ(ini.readString("StateChart", "Quoted"), " x ");
    EXPECT_EQ(ini.readString("StateChart", "Missing"), std::nullopt);
    EXPECT_EQ(ini.readString("Missing", "MaxLevel"), std::nullopt);
    EXPECT_EQ(ini.readInteger("StateChart", "MaxLevel"), 6);
    EXPECT_EQ(ini.readInteger("StateChart", "Empty"), std::nullopt);
    EXPECT_EQ(IniFile(folder.file("none.ini")).readInteger("StateChart", "MaxLevel"), std::nullopt);
}

TEST(IniFile, ValuesAreReadUpTo127Bytes) {
    TempFolder folder;
    folder.write("a.ini", "[S]\nK=" + std::string(200, 'x') + "\n");
    EXPECT_EQ(IniFile(folder.file("a.ini")).readString("S", "K")->size(), 127u);
}

TEST(IniFile, LeadingIntegerOfAText) {
    const struct {
        const char *text;
        int value;
    } cases[] = {{"12", 12},  {" 7abc", 7},     {"abc", 0},           {"-3", -3},
                 {"+5", 5},   {"", 0},          {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto &c : cases) EXPECT_EQ(leadingInteger(c.text), c.value) << c.text;
}

TEST(IniFile, WritingCreatesTheFileAndTheSection) {
    TempFolder folder;
    IniFile ini(folder.file("new.ini"));
    EXPECT_EQ(ini.write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}}), "");
    EXPECT_EQ(folder.read("new.ini"), "[StateChart]\nMaxLevel=5\nFileType=1\n");
}

TEST(IniFile, WritingChangesOnlyItsKeysAndKeepsEverythingElse) {
    TempFolder folder;
    folder.write("a.ini",
                 "; kept\n"
                 "[StateChart]\n"
                 "maxlevel=3\n"
                 "Colour=red\n"
                 "\n"
                 "[Other]\n"
                 "FileType=7\n");
    IniFile ini(folder.file("a.ini"));
    EXPECT_EQ(ini.write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}}), "");
    EXPECT_EQ(folder.read("a.ini"),
              "; kept\n"
              "[StateChart]\n"
              "MaxLevel=5\n"
              "Colour=red\n"
              "FileType=1\n"
              "\n"
              "[Other]\n"
              "FileType=7\n");
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("a.ini"));  // a folder where the file should be
    EXPECT_EQ(IniFile(folder.file("a.ini")).write("StateChart", {{"MaxLevel", "5"}}),
              "cannot read " + folder.file("a.ini") + ": is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a.ini")));
}

// A disk that fails the write keeps the old file byte for byte, and the error says why.
TEST(IniFile, AFailedWriteKeepsTheFileAndNamesTheCause) {
    TempFolder folder;
    const std::string original = "; mine\n[StateChart]\nMaxLevel=3\n";
    folder.write("a.ini", original);
    std::string error;
    {
        const velmora::testing::FileSizeLimit limit(original.size());
        error = IniFile(folder.file("a.ini")).write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}});
    }
    EXPECT_EQ(error, "cannot write " + folder.file("a.ini") + ": File too large");
    EXPECT_EQ(folder.read("a.ini"), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}),
              1);  // nothing left beside it
}

}  // namespace
}  // namespace velmora::lumbrix
