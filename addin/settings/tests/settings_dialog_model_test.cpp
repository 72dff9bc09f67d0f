// The settings dialog's behaviour, as a view drives it.
#include <gtest/gtest.h>

#include <vector>

#include "lumbrix/settings/settings_dialog_model.h"
#include "vtesting/temp_folder.h"

#include <filesystem>

namespace velmora::lumbrix {
namespace {

using vtesting::TempFolder;

using Kind = SettingsDialogModel::MessageKind;

class SettingsDialog : public ::testing::Test {
  protected:
    SettingsDialogModel open() {
        return SettingsDialogModel(settings, [this](Kind kind, const std::string &text) {
            messages.push_back(text);
            kinds.push_back(kind);
        });
    }

    TempFolder folder;
    ProcessSettings settings{IniFile(folder.file("Lumbrix.ini"))};
    std::vector<std::string> messages;
    std::vector<Kind> kinds;
};

TEST_F(SettingsDialog, FirstOpeningWithoutAFileShowsTheDefaults) {
    SettingsDialogModel dialog = open();
    EXPECT_EQ(dialog.levelText(), "4");
    EXPECT_EQ(dialog.fileType(), kFileTypeCpp);
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Open);
}

TEST_F(SettingsDialog, StartsWithTheProcessWideValues) {
    ASSERT_EQ(settings.update({7, 1}), "");
    SettingsDialogModel dialog = open();
    EXPECT_EQ(dialog.levelText(), "7");
    EXPECT_EQ(dialog.fileType(), kFileTypeC);
}

TEST_F(SettingsDialog, LeavingTheBoxWithARefusedValueResetsItToFour) {
    const struct {
        const char *text;
        const char *message;
        const char *boxAfter;
    } cases[] = {
        {"9", "Please enter an integer between 2 and 8.", "4"},
        {"1", "Please enter an integer between 2 and 8.", "4"},
        {"x", "Please enter an integer.", "4"},
        {"", "Please enter an integer.", "4"},
        {"3.5", "Please enter an integer.", "4"},
        {" 8 ", nullptr, " 8 "},
        {"2", nullptr, "2"},
    };
    for (const auto &c : cases) {
        messages.clear();
        SettingsDialogModel dialog = open();
        dialog.setLevelText(c.text);
        dialog.leaveLevelBox();
        EXPECT_EQ(dialog.levelText(), c.boxAfter) << c.text;
        if (c.message) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.text;
        } else {
            EXPECT_TRUE(messages.empty()) << c.text;
        }
    }
}

TEST_F(SettingsDialog, OkWritesBothKeysAndUpdatesTheProcessWideValues) {
    SettingsDialogModel dialog = open();
    dialog.setLevelText("6");
    dialog.chooseFileType(kFileTypeC);
    EXPECT_TRUE(dialog.pressOk());
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Accepted);
    EXPECT_EQ(folder.read("Lumbrix.ini"), "[StateChart]\nMaxLevel=6\nFileType=1\n");
    // The next application is generated as .c without a restart.
    EXPECT_EQ(settings.sourceExtension(), ".c");
    EXPECT_EQ(settings.maxLevel(), 6);
}

TEST_F(SettingsDialog, OkWithARefusedValueStaysOpenAndWritesNothing) {
    SettingsDialogModel dialog = open();
    dialog.setLevelText("12");
    EXPECT_FALSE(dialog.pressOk());
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Open);
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer between 2 and 8."});
    EXPECT_FALSE(std::filesystem::exists(folder.file("Lumbrix.ini")));
    EXPECT_EQ(dialog.levelText(), "12"); // only leaving the box resets it
}

TEST_F(SettingsDialog, CancelChangesNothing) {
    SettingsDialogModel dialog = open();
    dialog.setLevelText("6");
    dialog.chooseFileType(kFileTypeC);
    dialog.pressCancel();
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(folder.file("Lumbrix.ini")));
    EXPECT_EQ(settings.values(), (SettingsValues{4, 0}));
}

TEST_F(SettingsDialog, AStoredFileTypeOtherThanZeroOrOneSelectsC) {
    folder.write("Lumbrix.ini", "[StateChart]\nFileType=5\n");
    ProcessSettings odd{IniFile(folder.file("Lumbrix.ini"))};
    SettingsDialogModel dialog(odd, [](Kind, const std::string &) {});
    EXPECT_EQ(dialog.fileType(), kFileTypeC);
    EXPECT_TRUE(dialog.pressOk());
    EXPECT_EQ(odd.fileType(), kFileTypeC);
}

TEST_F(SettingsDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
    std::filesystem::create_directory(folder.file("Lumbrix.ini"));
    SettingsDialogModel dialog = open();
    EXPECT_FALSE(dialog.pressOk());
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], Kind::Error);
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Open);
}

} // namespace
} // namespace velmora::lumbrix
