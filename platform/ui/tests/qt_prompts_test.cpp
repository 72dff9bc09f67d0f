// The Qt prompts driven as a user drives them: keys and clicks on the real widgets, sent
// from a zero-time timer once the modal loop runs.
#include "vui/qt_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vui/dialog_model.h"
#include "vui/dialog_view.h"
#include "vui/help_topics.h"
#include "vui/help_viewer.h"
#include "vui/qt_tree_view.h"

namespace velmora::ui {
namespace {

// Runs `act` on the widget a modal loop shows (the active popup or modal window), as soon as
// there is one.
void WhenShown(std::function<void(QWidget *)> act) {
    // The modal loop starts after this function has returned, so the timer lives on the heap and
    // deletes itself once it has done its work.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // A popup is looked for first, because a menu can be open above a modal dialog and then
        // takes the input.
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown) shown = QApplication::activeModalWidget();
        if (!shown) return;
        // Stopped before act runs, since act may open another modal loop in which a running timer
        // would fire again. It is deleted later because this code is called from its own signal.
        timer->stop();
        timer->deleteLater();
        act(shown);
    });
    // With an interval of 0 it fires on each pass of the event loop until a widget is there.
    timer->start(0);
}

// The process id keeps runs at the same time apart, and anything left under the same name is
// removed first.
std::filesystem::path FreshFolder(const char *name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The click runs the whole chain before it returns: the tree calls the context handler, which
// opens the menu, and the timer's keys close it. That is why the local variables can be checked
// right after the click.
TEST(QtUi, ARightClickOpensARealMenuAndTheChosenCommandComesBack) {
    QtTreeView tree;
    QtUi ui(tree.Widget(), [](const std::string &) { return false; });
    TreeItem state = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "Idle", 3, 0);
    tree.Widget()->resize(200, 100);
    tree.Widget()->show();
    // The tree has to be laid out before ItemRect() can tell where to click.
    QApplication::processEvents();
    int chosen = -1;
    QString shownEntries;
    tree.OnContextRequest([&](TreeItem item, QPoint at) {
        tree.Select(item);
        Menu menu;
        menu.Add("New State", 32772)
            .Add("Set As Default", 32777, true)
            .Separator()
            .Add("Draw State Chart", 32775);
        WhenShown([&](QWidget *popup) {
            // Each entry ends in "|", a separator is written as "-" and a greyed entry gets "~",
            // so one string comparison covers order, text and state.
            for (QAction *action : static_cast<QMenu *>(popup)->actions())
                shownEntries +=
                    (action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : "~")) + "|";
            QTest::keyClick(popup, Qt::Key_Down); // New State
            QTest::keyClick(popup, Qt::Key_Down); // skips the greyed entry and the separator
            QTest::keyClick(popup, Qt::Key_Return);
        });
        chosen = ui.PopupMenu(menu, {at.x(), at.y()});
    });
    QTest::mouseClick(tree.Widget()->viewport(), Qt::RightButton, {}, tree.ItemRect(state).center());
    EXPECT_EQ(chosen, 32775);
    EXPECT_EQ(shownEntries, "New State|Set As Default~|-|Draw State Chart|");
    EXPECT_EQ(tree.Selected(), state);

    WhenShown([](QWidget *popup) { QTest::keyClick(popup, Qt::Key_Escape); });
    // 0 is the answer when nothing was chosen, so it cannot serve as a command's number.
    EXPECT_EQ(ui.PopupMenu(Menu().Add("Refresh", 32774), {0, 0}), 0) << "dismissed";
}

TEST(QtUi, MessageBoxesShowTheirButtonsAndAnswerTheOneChosen) {
    QtUi ui(nullptr, [](const std::string &) { return false; });
    QString text, caption;
    WhenShown([&](QWidget *box) {
        text = static_cast<QMessageBox *>(box)->text();
        caption = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return); // the default button
    });
    // The last value, 1, picks the default button counted from 0: Yes is 0 and No is 1, so Return
    // answers No.
    EXPECT_EQ(
        ui.MessageBox({"Delete the state?", "Ramulo", MessageIcon::Question, MessageButtons::YesNoCancel, 1}),
        Answer::No);
    EXPECT_EQ(text, "Delete the state?");
    EXPECT_EQ(caption, "Ramulo");
    // The box has a single button, so Escape gives that button's answer.
    WhenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(ui.MessageBox({"Fail to open file!", "warning:", MessageIcon::Error, MessageButtons::Ok}),
              Answer::Ok);
}

// The check box starts disabled and is enabled by the change handler once the name is not empty.
// The keys therefore test the path from the widget to the model, through the handler, and back to
// the other widget.
TEST(QtUi, ADialogIsFilledByKeysAndF1ShowsItsHelpPage) {
    auto folder = FreshFolder("velmora-ui-qt-help-");
    std::ofstream(folder / "new_state.htm")
        << "<html><body><h1>New State</h1><p>Adds a state.</p></body></html>";
    QtUi ui(nullptr, [](const std::string &) { return false; });
    DialogModel dialog("New State", HelpPage(folder.string(), "::/new_state.htm"));
    dialog.Add({1, FieldKind::Text, "Name"});
    dialog.Add({2, FieldKind::Check, "Default"});
    dialog.onInit = [](DialogModel &m) { m.SetEnabled(2, false); };
    dialog.onChange = [](DialogModel &m, int id) {
        if (id == 1) m.SetEnabled(2, !m.GetField(1).text.empty());
    };
    bool checkEnabledAfterTyping = false;
    WhenShown([&](QWidget *shown) {
        auto *view = static_cast<DialogView *>(shown);
        QWidget *name = view->FieldWidget(1);
        name->setFocus();
        QTest::keyClicks(name, "Idle");
        // Read while the dialog is still open, directly after the typing, to show that the change
        // did not wait for OK.
        checkEnabledAfterTyping = view->FieldWidget(2)->isEnabled();
        QTest::keyClick(name, Qt::Key_F1);
        // Tab skips disabled widgets, so it arrives at the check box only because typing has
        // enabled it.
        QTest::keyClick(name, Qt::Key_Tab); // to the check box
        ASSERT_EQ(view->focusWidget(), view->FieldWidget(2));
        QTest::keyClick(view->focusWidget(), Qt::Key_Space);
        // Return on the check box triggers the dialog's OK; Space has already checked it.
        QTest::keyClick(view->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(ui.RunDialog(dialog), DialogResult::Ok);
    EXPECT_EQ(dialog.GetField(1).text, "Idle");
    EXPECT_TRUE(checkEnabledAfterTyping)
        << "the dialog's handler enabled the check box as the name was typed";
    EXPECT_TRUE(dialog.GetField(2).checked);
    ASSERT_NE(ui.GetHelpViewer(), nullptr);
    EXPECT_TRUE(ui.GetHelpViewer()->isVisible());
    EXPECT_TRUE(ui.GetHelpViewer()->Browser()->toPlainText().contains("Adds a state."));
    // A page that does not exist is reported by the answer false.
    EXPECT_FALSE(ui.ShowHelp(HelpPage(folder.string(), "::/missing.htm")));

    // The same model is run a second time, now ended by Escape.
    WhenShown([](QWidget *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(ui.RunDialog(dialog), DialogResult::Cancel);
    std::filesystem::remove_all(folder);
}

TEST(QtUi, SaveFileAddsTheDefaultExtensionAsksBeforeReplacingAndCancels) {
    auto folder = FreshFolder("velmora-ui-qt-save-");
    std::ofstream(folder / "taken.txt") << "x";
    QtUi ui(nullptr, [](const std::string &) { return false; });
    SaveFileRequest request{"Export Chart", folder.string(), "chart", "txt", {{"Text files", {"*.txt"}}}};
    QString proposed;
    WhenShown([&](QWidget *shown) {
        // This is the object name of the edit field in Qt's own file dialog; a native dialog of
        // the platform would have no such child.
        auto *name = shown->findChild<QLineEdit *>("fileNameEdit");
        proposed = name->text();
        name->clear();
        // Typed without an extension; the "txt" of the request turns it into fresh.txt.
        QTest::keyClicks(name, "fresh");
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(ui.SaveFile(request), (folder / "fresh.txt").string());
    EXPECT_EQ(proposed, "chart");

    bool asked = false;
    WhenShown([&](QWidget *shown) {
        auto *name = shown->findChild<QLineEdit *>("fileNameEdit");
        name->clear();
        QTest::keyClicks(name, "taken.txt");
        // Set up before Return is pressed, because that key press opens the question and does not
        // come back until it is answered. The timer first fires in the question's loop, when the
        // question is the active modal widget.
        WhenShown([&](QWidget *question) {
            asked = qobject_cast<QMessageBox *>(question) != nullptr;
            static_cast<QMessageBox *>(question)->button(QMessageBox::Yes)->click();
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(ui.SaveFile(request), (folder / "taken.txt").string());
    EXPECT_TRUE(asked);

    WhenShown([](QWidget *shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    // Cancelling gives no value, which differs from an empty path.
    EXPECT_EQ(ui.SaveFile(request), std::nullopt);
    std::filesystem::remove_all(folder);
}

TEST(QtUi, ShellOpenHandsExistingFilesAndUrlsToTheDesktop) {
    std::vector<std::string> opened;
    // Records what would be opened and claims success, so no desktop program is started.
    QtUi ui(nullptr, [&](const std::string &url) {
        opened.push_back(url);
        return true;
    });
    auto folder = FreshFolder("velmora-ui-qt-open-");
    std::ofstream(folder / "a.c") << "int a;";
    EXPECT_TRUE(ui.ShellOpen((folder / "a.c").string()));
    // A missing file is refused before the callback is reached, which is why opened holds two
    // entries after three calls. The web address is passed on without looking for a file.
    EXPECT_FALSE(ui.ShellOpen((folder / "missing.c").string()));
    EXPECT_TRUE(ui.ShellOpen("https://example.org/"));
    EXPECT_EQ(opened, (std::vector<std::string>{(folder / "a.c").string(), "https://example.org/"}));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace velmora::ui
