// The four commands' windows, opened from the add-in's toolbar "Velmora" in an IDE that loaded
// the installed add-in by its registration, as a host does, with no windows of the host's own:
// the add-in shows its desktop windows. Each window is used as a user would, by keys and clicks.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "ide/addin_loader.h"
#include "ide/addin_registration.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "shell_fixture.h"
#include "vtesting/modal_windows.h"
#include "vui/help_viewer.h"

namespace velmora::lumbrix {
namespace {

using velmora::testing::WhenShown;

// Loads the add-in through its registration, presses its toolbar buttons and works the windows
// that open. For a dialog, WhenShown must be armed before ClickToolbar, because the command
// returns only after the dialog has closed. The callback therefore copies what it sees into
// locals, which the test checks after the click. Help is looked up after the click instead, since
// its viewer stays open.
constexpr int kWait = 20000; // ms; only bounds a failure

// The per-user folder is the test's own, so the add-in finds the help registered there.
class ToolbarWindows : public testing::ShellFixture {
  protected:
    ToolbarWindows() {
        // The environment, both registrations, the help page and the start-up project must be in
        // place before LoadStartupAddIns, so that the add-in finds them when it loads.
        qputenv("VELMORA_HOME", QByteArray::fromStdString(folder.path().toStdString()));
        registry.Register(VELMORA_LUMBRIX_LIBRARY);
        ide::RegisterAddIn(LumbrixAddInRegistration(Path("help")), addIns);
        WriteFile("help/Lumbrix.chm/introduction.htm", "<html><body><h1>Velmora</h1></body></html>");
        ide::Project &project = AddProject("Crossing");
        project.Object()->AddFile(WriteFile("Crossing/main.c", "int main(void) { return 0; } // all\n"));
        ide.GetSolution().GetSolutionBuild().SetStartupProject(&project);
        EXPECT_TRUE(loader.LoadStartupAddIns().empty());
    }
    ~ToolbarWindows() override {
        // Unloading comes first, while the IDE and the test's folder, which belong to the base
        // fixture, still exist.
        loader.UnloadAll();
        qputenv("VELMORA_HOME", homeBefore);
    }

    // Runs the command of the toolbar's control with that button text, as a click on it does.
    bool ClickToolbar(std::string_view buttonText) {
        ide::CommandBar *toolbar = ide.GetCommandBars().Item("Velmora");
        // A missing or hidden toolbar counts as a failed click, because a user could not press its
        // buttons either.
        if (!toolbar || !toolbar->Visible()) return false;
        for (const auto &control : toolbar->Controls())
            if (control->GetCommand().GetDefinition().buttonText == buttonText)
                return ide.GetCommands().Execute(control->GetCommand().Name());
        return false;
    }

    // Searches nested widgets too and compares the whole text, so "Save" does not match a longer
    // caption. Answers null when nothing matches.
    template <class T> static T *Child(QWidget *window, const QString &text) {
        for (T *widget : window->findChildren<T *>())
            if (widget->text() == text) return widget;
        return nullptr;
    }

    // Member initialisers run before the constructor's body, so this holds the value from before
    // VELMORA_HOME is replaced. In the same way addIns must stand above loader, which is built
    // from it.
    QByteArray homeBefore = qgetenv("VELMORA_HOME");
    std::string addIns = Path("addins.reg");
    ide::AddInLoader loader{ide, registry, addIns};
};

TEST_F(ToolbarWindows, CodeLineOpensTheCalculatorWithItsListFilled) {
    QString title;
    std::vector<std::string> rows;
    WhenShown([&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *list = dialog->findChild<QTreeWidget *>();
        QPushButton *save = Child<QPushButton>(dialog, "Save");
        ASSERT_TRUE(list && save);
        // The rows are read only once Save is enabled. The wait keeps handling events, without
        // which the dialog could not update itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, kWait));
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            rows.push_back(list->topLevelItem(r)->text(0).toStdString() + " " +
                           list->topLevelItem(r)->text(1).toStdString());
        // Closing the dialog lets ClickToolbar return, and leaving by Cancel is what the check for
        // an unwritten $PrjCL.txt relies on.
        QTest::mouseClick(Child<QPushButton>(dialog, "Cancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(ClickToolbar("CodeLine"));
    EXPECT_EQ(title.toStdString(), "Code Line Calculator");
    // Each entry is column 0, a space and column 1, so a row without a count ends in a space, as
    // "Crossing " does. The only line of main.c holds code and a comment and is counted once,
    // giving 1 for the file and for both totals.
    EXPECT_EQ(rows, (std::vector<std::string>{"Crossing ", "main.c 1", "Total Lines 1", "demo ",
                                              "Solution Total Lines 1"}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("Crossing/$PrjCL.txt"))));
}

TEST_F(ToolbarWindows, SettingOpensTheSettingsDialogWhichRefusesNineWhenTheBoxIsLeft) {
    QString title, message, boxAfter;
    WhenShown([&](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *level = dialog->findChild<QLineEdit *>("1003");
        ASSERT_NE(level, nullptr);
        // Keyboard focus takes effect only in an active window, and the refusal depends on the box
        // losing focus.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        level->setFocus();
        // With the old text selected, the typed 9 replaces it instead of joining it.
        level->selectAll();
        QTest::keyClicks(level, "9");
        // Armed before the Tab key, because the message box opens while that key click is still
        // being handled. Return dismisses it, and only then does the click come back.
        WhenShown(
            [&](QWidget *box) {
                if (auto *shown = qobject_cast<QMessageBox *>(box)) message = shown->text();
                QTest::keyClick(box, Qt::Key_Return);
            },
            dialog);
        QTest::keyClick(level, Qt::Key_Tab);
        // Read after the refusal, so it shows the level put back: 9 lies outside 2 to 8 and the
        // box returns to 4.
        boxAfter = level->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(ClickToolbar("Setting"));
    EXPECT_EQ(title.toStdString(), "Velmora Settings");
    EXPECT_EQ(message.toStdString(), "Please enter an integer between 2 and 8.");
    EXPECT_EQ(boxAfter.toStdString(), "4");
}

TEST_F(ToolbarWindows, AboutOpensTheAboutBox) {
    QString title;
    bool versionShown = false;
    WhenShown([&](QWidget *dialog) {
        title = dialog->windowTitle();
        versionShown = Child<QLabel>(dialog, "UML Velmora V7.2") != nullptr;
        QTest::mouseClick(Child<QPushButton>(dialog, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ClickToolbar("About"));
    EXPECT_EQ(title.toStdString(), "About UML Velmora");
    EXPECT_TRUE(versionShown);
}

TEST_F(ToolbarWindows, HelpShowsTheIntroductionInTheHelpViewer) {
    EXPECT_TRUE(ClickToolbar("Help"));
    ui::HelpViewer *viewer = velmora::testing::ShownWindow<ui::HelpViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Browser()->source().toLocalFile().toStdString(),
              Path("help/Lumbrix.chm/introduction.htm"));
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Velmora"));
    // The fixture's destructor calls UnloadAll again after this, so a second call must do no harm.
    loader.UnloadAll();
    EXPECT_EQ(velmora::testing::ShownWindow<ui::HelpViewer>(), nullptr) << "the add-in's windows go with it";
}

} // namespace
} // namespace velmora::lumbrix
