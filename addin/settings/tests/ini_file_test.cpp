// Reading and writing keys of an ini file.
#include <gtest/gtest.h>

#include <climits>

#include "lumbrix/settings/ini_file.h"
#include "vtesting/file_size_limit.h"
#include "vtesting/temp_folder.h"

#include <filesystem>

namespace velmora::lumbrix {
namespace {

using vtesting::TempFolder;

TEST(IniFile, ReadsKeysOfTheirSectionOnly) {
    TempFolder folder;
    // The header "[ statechart ]" still matches "StateChart", since its inner blanks are trimmed
    // and case is ignored. The 9 under "[Other]" comes first in the file, so a reader that ignored
    // sections would return it.
    folder.Write("a.ini", "; settings\r\n"
                          "[Other]\r\n"
                          "MaxLevel=9\r\n"
                          "[ statechart ]\r\n"
                          "  maxlevel =  6 \r\n"
                          "Empty=\r\n"
                          "Quoted=\" x \"\r\n");
    IniFile ini(folder.File("a.ini"));
    EXPECT_EQ(ini.ReadString("StateChart", "MaxLevel"), "6");
    EXPECT_EQ(ini.ReadString("StateChart", "Empty"), "");
    // Blanks are trimmed before the quotes are removed, so those inside the quotes survive.
    EXPECT_EQ(ini.ReadString("StateChart", "Quoted"), " x ");
    EXPECT_EQ(ini.ReadString("StateChart", "Missing"), std::nullopt);
    EXPECT_EQ(ini.ReadString("Missing", "MaxLevel"), std::nullopt);
    EXPECT_EQ(ini.ReadInteger("StateChart", "MaxLevel"), 6);
    // An empty value counts as missing for a number, so that ReadSettings falls back to its
    // default and not to 0.
    EXPECT_EQ(ini.ReadInteger("StateChart", "Empty"), std::nullopt);
    EXPECT_EQ(IniFile(folder.File("none.ini")).ReadInteger("StateChart", "MaxLevel"), std::nullopt);
}

TEST(IniFile, ValuesAreReadUpTo127Bytes) {
    TempFolder folder;
    folder.Write("a.ini", "[S]\nK=" + std::string(200, 'x') + "\n");
    // The value has 200 bytes; ReadString cuts it to its default maxLength.
    EXPECT_EQ(IniFile(folder.File("a.ini")).ReadString("S", "K")->size(), 127u);
}

// The sum is capped at INT_MAX + 1 after each digit, so long digit runs cannot overflow it. The
// extra one lets "-99999999999" reach INT_MIN, while a positive result is then lowered to INT_MAX.
TEST(IniFile, LeadingIntegerOfAText) {
    const struct {
        const char *text;
        int value;
    } cases[] = {{"12", 12},
                 {" 7abc", 7},
                 {"abc", 0},
                 {"-3", -3},
                 {"+5", 5},
                 {"", 0},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const auto &c : cases)
        EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST(IniFile, WritingCreatesTheFileAndTheSection) {
    TempFolder folder;
    IniFile ini(folder.File("new.ini"));
    EXPECT_EQ(ini.Write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}}), "");
    // A missing file reads as no lines, so the header is appended first and the keys follow in the
    // order given. With no first line to copy the line end from, plain LF is used.
    EXPECT_EQ(folder.Read("new.ini"), "[StateChart]\nMaxLevel=5\nFileType=1\n");
}

TEST(IniFile, WritingChangesOnlyItsKeysAndKeepsEverythingElse) {
    TempFolder folder;
    folder.Write("a.ini", "; kept\n"
                          "[StateChart]\n"
                          "maxlevel=3\n"
                          "Colour=red\n"
                          "\n"
                          "[Other]\n"
                          "FileType=7\n");
    IniFile ini(folder.File("a.ini"));
    EXPECT_EQ(ini.Write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}}), "");
    // The new FileType goes after "Colour=red", the section's last key line, because blank lines
    // do not move the insertion point. The changed line takes the caller's spelling, so "maxlevel"
    // becomes "MaxLevel", and the FileType under "[Other]" keeps its 7.
    EXPECT_EQ(folder.Read("a.ini"), "; kept\n"
                                    "[StateChart]\n"
                                    "MaxLevel=5\n"
                                    "Colour=red\n"
                                    "FileType=1\n"
                                    "\n"
                                    "[Other]\n"
                                    "FileType=7\n");
}

TEST(IniFile, WritingKeepsTheLineEndsOfTheFile) {
    TempFolder folder;
    // Mixed line ends: the unchanged "odd" line must keep both CRs and "lf" its bare LF. The added
    // key ends in CR LF like the first line, although the line before it does not.
    folder.Write("a.ini", "; kept\r\n[StateChart]\r\nMaxLevel=3\r\nodd=line\r\r\nlf=only\n");
    IniFile ini(folder.File("a.ini"));
    ASSERT_EQ(ini.Write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}}), "");
    const std::string once = "; kept\r\n[StateChart]\r\nMaxLevel=5\r\nodd=line\r\r\nlf=only\nFileType=1\r\n";
    EXPECT_EQ(folder.Read("a.ini"), once);
    // The second write finds both keys and replaces them in place, so nothing is added twice and
    // no CR piles up.
    ASSERT_EQ(ini.Write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}}), "");
    EXPECT_EQ(folder.Read("a.ini"), once);
    EXPECT_EQ(ini.ReadString("StateChart", "odd"), "line");
}

TEST(IniFile, WrittenValuesReadBackAsTheyWereGiven) {
    TempFolder folder;
    IniFile ini(folder.File("a.ini"));
    // Values with outer blanks or a full pair of quotes gain an extra pair, which the reader
    // strips again. A single quote character is written bare, since the reader only strips a pair.
    // "=x=" survives because the line is split at its first "=".
    for (const std::string value : {"plain", " leading", "trailing\t", "\"quoted\"", "\"", "a \"b\" c", "",
                                    "=x=", "; not a comment", "[not a section]"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(ini.Write("S", {{"K", value}}), "");
        EXPECT_EQ(ini.ReadString("S", "K", 1000), value);
    }
}

TEST(IniFile, WhatTheFileCannotHoldIsRefusedAndTheFileKept) {
    TempFolder folder;
    folder.Write("a.ini", "[S]\nK=old\n");
    IniFile ini(folder.File("a.ini"));
    const struct {
        const char *section;
        const char *key;
        const char *value;
        const char *error;
    } cases[] = {
        {"S", "K", "two\nlines", "cannot write key \"K\": a value may not hold a line break"},
        {"S", "K", "cr\r", "cannot write key \"K\": a value may not hold a line break"},
        {"S", "a=b", "1", "cannot write key \"a=b\": a key may not hold \"=\""},
        {"S", " K", "1", "cannot write key \" K\": a key may not start or end with a blank"},
        {"S", "", "1", "cannot write key \"\": a key needs a name"},
        {"S", "#K", "1", "cannot write key \"#K\": a key may not start with \";\", \"#\" or \"[\""},
        {"S", "[K]", "1", "cannot write key \"[K]\": a key may not start with \";\", \"#\" or \"[\""},
        {"a]b", "K", "1", "cannot write section \"a]b\": a section name may not hold \"]\""},
        {" S", "K", "1", "cannot write section \" S\": a section name may not start or end with a blank"},
        {"", "K", "1", "cannot write section \"\": a section needs a name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        // The valid "Fine" entry comes first to show that all entries are checked before any line
        // changes; a partial write would leave it in the file.
        EXPECT_EQ(ini.Write(c.section, {{"Fine", "1"}, {c.key, c.value}}), c.error);
        EXPECT_EQ(folder.Read("a.ini"), "[S]\nK=old\n");
    }
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
    TempFolder folder;
    // The path exists, so it is not taken for a new, empty file; the read fails and Write returns
    // before replacing anything.
    std::filesystem::create_directory(folder.File("a.ini")); // a folder where the file should be
    EXPECT_EQ(IniFile(folder.File("a.ini")).Write("StateChart", {{"MaxLevel", "5"}}),
              "cannot read " + folder.File("a.ini") + ": is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("a.ini")));
}

// A disk that fails the write keeps the old file byte for byte, and the error says why.
TEST(IniFile, AFailedWriteKeepsTheFileAndNamesTheCause) {
    TempFolder folder;
    const std::string original = "; mine\n[StateChart]\nMaxLevel=3\n";
    folder.Write("a.ini", original);
    std::string error;
    {
        // The limit equals the old size. MaxLevel keeps its length, but the added "FileType=1"
        // line makes the new text 11 bytes longer, so the write must fail. The inner block ends
        // the limit before the results are checked.
        const velmora::testing::FileSizeLimit limit(original.size());
        error = IniFile(folder.File("a.ini")).Write("StateChart", {{"MaxLevel", "5"}, {"FileType", "1"}});
    }
    EXPECT_EQ(error, "cannot write " + folder.File("a.ini") + ": File too large");
    EXPECT_EQ(folder.Read("a.ini"), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
              1); // nothing left beside it
}

} // namespace
} // namespace velmora::lumbrix
