// The settings dialog on screen, driven by key presses and clicks.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lumbrix/settings_view/settings_dialog_view.h"
#include "vtesting/modal_windows.h"
#include "vtesting/temp_folder.h"

namespace velmora::lumbrix {
namespace {

using velmora::testing::WhenShown;
using vtesting::TempFolder;

// Runs the real dialog and operates it with simulated keys and clicks, then checks what reached
// the model, the settings and the file. Use() builds a view over a model, registers the test's
// action and enters the modal loop, so the action runs while the dialog is up. Whatever the action
// leaves open is closed with Escape. Widgets are gone once Use() returns, so tests copy what they
// need into local variables inside the action.
class SettingsView : public ::testing::Test {
  protected:
    SettingsDialogModel Model() {
        return SettingsDialogModel(settings, [this](SettingsDialogModel::MessageKind,
                                                    const std::string &text) { messages.push_back(text); });
    }
    // Opens the dialog and lets `act` use it; returns when it has closed.
    void Use(SettingsDialogModel &dialog, std::function<void(SettingsDialogView &)> act) {
        SettingsDialogView view(dialog);
        // Registered before Run(), which blocks in the modal loop until the dialog closes.
        WhenShown([&](QWidget *) {
            view.activateWindow();
            // Key and focus handling depend on an active window, so the action waits for it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
            view.LevelBox()->setFocus();
            act(view);
            // Escape goes through reject(), so a dialog the action left open ends with the outcome
            // Cancelled.
            if (view.isVisible()) QTest::keyClick(&view, Qt::Key_Escape);
        });
        view.Run();
    }
    // On its mark: a radio button stretched across its group takes clicks on its mark and text only.
    static void ClickRadio(QRadioButton *radio) {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    static void Type(QLineEdit *box, const char *text) {
        // Real key events make the box emit textEdited, which is what passes the text to the
        // model; setText would not. Selecting the text first lets one Delete clear it, so an empty
        // string leaves the box empty.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    vtesting::TempFolder folder;
    std::string file = folder.File("Lumbrix.ini");
    ProcessSettings settings{IniFile(file)};
    std::vector<std::string> messages;
};

TEST_F(SettingsView, OpensWithTheDefaultsWhenThereIsNoFile) {
    SettingsDialogModel dialog = Model();
    QString level, title;
    bool cpp = false;
    Use(dialog, [&](SettingsDialogView &view) {
        title = view.windowTitle();
        level = view.LevelBox()->text();
        cpp = view.CppButton()->isChecked() && !view.CButton()->isChecked();
    });
    EXPECT_EQ(title.toStdString(), "Velmora Settings");
    EXPECT_EQ(level.toStdString(), "4");
    EXPECT_TRUE(cpp);
}

TEST_F(SettingsView, LeavingTheLevelBoxWithTabValidatesTwoToEight) {
    const struct {
        const char *typed;
        const char *message; // none: accepted
        const char *boxAfter;
    } cases[] = {
        {"9", "Please enter an integer between 2 and 8.", "4"},
        {"1", "Please enter an integer between 2 and 8.", "4"},
        {"x7", "Please enter an integer.", "4"},
        {"", "Please enter an integer.", "4"},
        {"2", nullptr, "2"},
        {"8", nullptr, "8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        SettingsDialogModel dialog = Model();
        QString boxAfter;
        bool focusMoved = false;
        Use(dialog, [&](SettingsDialogView &view) {
            Type(view.LevelBox(), c.typed);
            // Tab takes the focus out with a reason the view counts as the user's move, so the
            // check runs before this call returns. For "9" the model reports the range and goes
            // back to 4, and the view copies that into the box.
            QTest::keyClick(view.LevelBox(), Qt::Key_Tab);
            // Focus moves on even after a refusal; the user is not held in the box.
            focusMoved = !view.LevelBox()->hasFocus();
            boxAfter = view.LevelBox()->text();
        });
        EXPECT_TRUE(focusMoved);
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(boxAfter.toStdString(), c.boxAfter);
        // Nothing in the action closed the dialog, so the closing Escape decides the outcome.
        EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Cancelled);
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "leaving the box writes nothing";
}

TEST_F(SettingsView, ReturnWithARefusedLevelKeepsTheDialogOpenAndWritesNothing) {
    SettingsDialogModel dialog = Model();
    bool open = false;
    Use(dialog, [&](SettingsDialogView &view) {
        Type(view.LevelBox(), "12");
        // Return acts as OK: 12 is above 8, so the model refuses and accept() returns without
        // closing the dialog.
        QTest::keyClick(view.LevelBox(), Qt::Key_Return);
        open = view.isVisible();
    });
    EXPECT_TRUE(open);
    // Exactly one message shows that the level was not checked again as a box being left.
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer between 2 and 8."});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(settings.MaxLevel(), 4);
}

TEST_F(SettingsView, OkWritesBothKeysAndTheProcessWideValuesFollow) {
    SettingsDialogModel dialog = Model();
    Use(dialog, [&](SettingsDialogView &view) {
        Type(view.LevelBox(), "6");
        // This click takes the focus from the level box, so 6 is validated silently before C is
        // chosen.
        ClickRadio(view.CButton());
        QTest::mouseClick(view.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Accepted);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings.MaxLevel(), 6);
    EXPECT_EQ(settings.SourceExtension(), ".c");
    // Read back through a new IniFile, so the values come from the disk and not from the settings
    // object.
    EXPECT_EQ(ReadSettings(IniFile(file)), (SettingsValues{6, kFileTypeC}));
}

TEST_F(SettingsView, CancelAfterChangesWritesNothingAndAsksNothing) {
    SettingsDialogModel dialog = Model();
    Use(dialog, [&](SettingsDialogView &view) {
        Type(view.LevelBox(), "9");
        // The focus leaves the box here, so 9 is refused and reset to 4 before Cancel is clicked.
        ClickRadio(view.CButton());
        QTest::mouseClick(view.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.GetOutcome(), SettingsDialogModel::Outcome::Cancelled);
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer between 2 and 8."})
        << "clicking the radio button left the box; Cancel itself asks nothing";
    EXPECT_FALSE(std::filesystem::exists(file));
    // The C choice reached the model but not the settings, which change on an accepted OK.
    EXPECT_EQ(settings.Values(), (SettingsValues{4, kFileTypeCpp}));
}

} // namespace
} // namespace velmora::lumbrix
