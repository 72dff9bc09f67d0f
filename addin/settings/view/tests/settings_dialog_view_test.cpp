// The settings dialog on screen, driven by key presses and clicks.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "lumbrix/settings_dialog_view.h"
#include "velmora/testing/modal_windows.h"
#include "vtesting/temp_folder.h"

namespace velmora::lumbrix {
namespace {

using velmora::testing::whenShown;
using vtesting::TempFolder;

class SettingsView : public ::testing::Test {
  protected:
    SettingsDialogModel model() {
        return SettingsDialogModel(settings, [this](SettingsDialogModel::MessageKind,
                                                    const std::string &text) { messages.push_back(text); });
    }
    // Opens the dialog and lets `act` use it; returns when it has closed.
    void use(SettingsDialogModel &dialog, std::function<void(SettingsDialogView &)> act) {
        SettingsDialogView view(dialog);
        whenShown([&](QWidget *) {
            view.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
            view.levelBox()->setFocus();
            act(view);
            if (view.isVisible()) QTest::keyClick(&view, Qt::Key_Escape);
        });
        view.run();
    }
    // On its mark: a radio button stretched across its group takes clicks on its mark and text only.
    static void clickRadio(QRadioButton *radio) {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    static void type(QLineEdit *box, const char *text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    vtesting::TempFolder folder;
    std::string file = folder.file("Lumbrix.ini");
    ProcessSettings settings{IniFile(file)};
    std::vector<std::string> messages;
};

TEST_F(SettingsView, OpensWithTheDefaultsWhenThereIsNoFile) {
    SettingsDialogModel dialog = model();
    QString level, title;
    bool cpp = false;
    use(dialog, [&](SettingsDialogView &view) {
        title = view.windowTitle();
        level = view.levelBox()->text();
        cpp = view.cppButton()->isChecked() && !view.cButton()->isChecked();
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
        SettingsDialogModel dialog = model();
        QString boxAfter;
        bool focusMoved = false;
        use(dialog, [&](SettingsDialogView &view) {
            type(view.levelBox(), c.typed);
            QTest::keyClick(view.levelBox(), Qt::Key_Tab);
            focusMoved = !view.levelBox()->hasFocus();
            boxAfter = view.levelBox()->text();
        });
        EXPECT_TRUE(focusMoved);
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(boxAfter.toStdString(), c.boxAfter);
        EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Cancelled);
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "leaving the box writes nothing";
}

TEST_F(SettingsView, ReturnWithARefusedLevelKeepsTheDialogOpenAndWritesNothing) {
    SettingsDialogModel dialog = model();
    bool open = false;
    use(dialog, [&](SettingsDialogView &view) {
        type(view.levelBox(), "12");
        QTest::keyClick(view.levelBox(), Qt::Key_Return);
        open = view.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer between 2 and 8."});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(settings.maxLevel(), 4);
}

TEST_F(SettingsView, OkWritesBothKeysAndTheProcessWideValuesFollow) {
    SettingsDialogModel dialog = model();
    use(dialog, [&](SettingsDialogView &view) {
        type(view.levelBox(), "6");
        clickRadio(view.cButton());
        QTest::mouseClick(view.okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Accepted);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings.maxLevel(), 6);
    EXPECT_EQ(settings.sourceExtension(), ".c");
    EXPECT_EQ(readSettings(IniFile(file)), (SettingsValues{6, kFileTypeC}));
}

TEST_F(SettingsView, CancelAfterChangesWritesNothingAndAsksNothing) {
    SettingsDialogModel dialog = model();
    use(dialog, [&](SettingsDialogView &view) {
        type(view.levelBox(), "9");
        clickRadio(view.cButton());
        QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.outcome(), SettingsDialogModel::Outcome::Cancelled);
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer between 2 and 8."})
        << "clicking the radio button left the box; Cancel itself asks nothing";
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(settings.values(), (SettingsValues{4, kFileTypeCpp}));
}

} // namespace
} // namespace velmora::lumbrix
