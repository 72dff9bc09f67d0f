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

// Drives the dialog's model without a window: tests type a level, choose a file type and press OK
// or Cancel, then compare the recorded messages, the settings object and the ini file on disk.
// Open() builds each model over the fixture's one settings object, so values stored there before
// opening show up in the dialog, and an accepted OK shows up in the settings. The model's callback
// appends to the fixture's lists, so a model must not outlive its fixture.
class SettingsDialog : public ::testing::Test {
  protected:
    SettingsDialogModel Open() {
        return SettingsDialogModel(settings, [this](Kind kind, const std::string &text) {
            // Both lists grow together, so the same index in each belongs to one message.
            messages.push_back(text);
            kinds.push_back(kind);
        });
    }

    // Declared before the settings, whose ini path is built from it during member initialisation.
    TempFolder folder;
    ProcessSettings settings{IniFile(folder.File("Lumbrix.ini"))};
    std::vector<std::string> messages;
    std::vector<Kind> kinds;
};

TEST_F(SettingsDialog, FirstOpeningWithoutAFileShowsTheDefaults) {
    SettingsDialogModel dialog = Open();
    EXPECT_EQ(dialog.LevelText(), "4");
    EXPECT_EQ(dialog.FileType(), kFileTypeCpp);
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Open);
}

TEST_F(SettingsDialog, StartsWithTheProcessWideValues) {
    // The pair is level, then file type; an empty string returned means the update succeeded.
    ASSERT_EQ(settings.Update({7, 1}), "");
    SettingsDialogModel dialog = Open();
    EXPECT_EQ(dialog.LevelText(), "7");
    EXPECT_EQ(dialog.FileType(), kFileTypeC);
}

TEST_F(SettingsDialog, LeavingTheBoxWithARefusedValueResetsItToFour) {
    // A null message marks an accepted text. Accepted text stays as typed, so " 8 " keeps its
    // spaces, while "9" is above the range and leaves 4 in the box.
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
        // The list belongs to the fixture and would otherwise carry the previous case's message
        // into this one.
        messages.clear();
        SettingsDialogModel dialog = Open();
        dialog.SetLevelText(c.text);
        dialog.LeaveLevelBox();
        EXPECT_EQ(dialog.LevelText(), c.boxAfter) << c.text;
        if (c.message) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.text;
        } else {
            EXPECT_TRUE(messages.empty()) << c.text;
        }
    }
}

TEST_F(SettingsDialog, OkWritesBothKeysAndUpdatesTheProcessWideValues) {
    SettingsDialogModel dialog = Open();
    dialog.SetLevelText("6");
    dialog.ChooseFileType(kFileTypeC);
    EXPECT_TRUE(dialog.PressOk());
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Accepted);
    // Compares the whole file, so the section, the order of the keys and the line ends are fixed
    // too.
    EXPECT_EQ(folder.Read("Lumbrix.ini"), "[StateChart]\nMaxLevel=6\nFileType=1\n");
    // The next application is generated as .c without a restart.
    EXPECT_EQ(settings.SourceExtension(), ".c");
    EXPECT_EQ(settings.MaxLevel(), 6);
}

TEST_F(SettingsDialog, OkWithARefusedValueStaysOpenAndWritesNothing) {
    SettingsDialogModel dialog = Open();
    dialog.SetLevelText("12");
    EXPECT_FALSE(dialog.PressOk());
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Open);
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer between 2 and 8."});
    EXPECT_FALSE(std::filesystem::exists(folder.File("Lumbrix.ini")));
    EXPECT_EQ(dialog.LevelText(), "12"); // only leaving the box resets it
}

TEST_F(SettingsDialog, CancelChangesNothing) {
    SettingsDialogModel dialog = Open();
    dialog.SetLevelText("6");
    dialog.ChooseFileType(kFileTypeC);
    dialog.PressCancel();
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(folder.File("Lumbrix.ini")));
    EXPECT_EQ(settings.Values(), (SettingsValues{4, 0}));
}

TEST_F(SettingsDialog, AStoredFileTypeOtherThanZeroOrOneSelectsC) {
    folder.Write("Lumbrix.ini", "[StateChart]\nFileType=5\n");
    // Built after the file is written, so the result does not depend on when the fixture's own
    // settings object reads its file.
    ProcessSettings odd{IniFile(folder.File("Lumbrix.ini"))};
    SettingsDialogModel dialog(odd, [](Kind, const std::string &) {});
    EXPECT_EQ(dialog.FileType(), kFileTypeC);
    EXPECT_TRUE(dialog.PressOk());
    // OK replaces the odd number with the choice shown: 5 selects C, and the value held afterwards
    // is 1.
    EXPECT_EQ(odd.FileType(), kFileTypeC);
}

TEST_F(SettingsDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
    // A directory in the file's place makes opening it for writing fail, even for a user whom file
    // permissions would not stop.
    std::filesystem::create_directory(folder.File("Lumbrix.ini"));
    SettingsDialogModel dialog = Open();
    EXPECT_FALSE(dialog.PressOk());
    // Stops here when nothing was reported, since the next line reads the first element.
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], Kind::Error);
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Open);
}

} // namespace
} // namespace velmora::lumbrix
