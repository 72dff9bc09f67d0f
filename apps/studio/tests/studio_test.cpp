// The Studio as a user starts and works in it: the add-in connects and the tree shows the
// example, files open in tabs that follow the documents, the explorer changes projects, and
// closing asks about unsaved work.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ide/ide.h"
#include "studio/code_editor.h"
#include "studio/command_bar_view.h"
#include "studio/editor_tabs.h"
#include "studio/first_start.h"
#include "studio/output_dock.h"
#include "studio/solution_explorer.h"
#include "studio/studio_settings.h"
#include "studio_test_support.h"
#include "vtesting/modal_windows.h"

namespace velmora::studio::testing {
namespace {

constexpr int kPatience = 20000; // ms until a test gives up waiting for what must come

// Looks again on every try, fetching the view anew and searching depth first, so an item that
// loading adds late is still found. A timeout gives an invalid index instead of failing the test,
// which is why callers check isValid(). The index is not a persistent one: use it before the model
// changes.
QModelIndex WaitForTreeItem(StudioWindow &window, const QString &prefix) {
    QModelIndex found;
    // The result is dropped because `found` already tells whether the wait succeeded.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            QTreeView *tree = StateTree(window);
            if (!tree || !tree->model()) return false;
            tree->expandAll();
            found = FindIndex(*tree->model(), prefix);
            return found.isValid();
        },
        kPatience));
    return found;
}

using StartTest = StudioTest;

TEST_F(StartTest, TheAddInConnectsAndItsTreeShowsTheSolution) {
    StudioWindow &window = StartStudio();
    window.Output().ShowPane("Velmora");
    EXPECT_TRUE(window.Output().ShownText().startsWith("Velmora connected!"))
        << window.Output().ShownText().toStdString();

    // Items match by prefix, so whatever text follows the solution's name in the tree does not
    // matter.
    ASSERT_TRUE(WaitForTreeItem(window, "Solution 'crossing'").isValid());
    EXPECT_TRUE(WaitForTreeItem(window, "Green").isValid());
    EXPECT_TRUE(StateTree(window)->isVisible());

    QToolBar *toolbar = window.GetCommandBars().Toolbar("Velmora");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
    QStringList buttons;
    for (QAction *action : toolbar->actions())
        buttons << action->text();
    // Comparing whole lists checks the order as well as the names, so a button added to the
    // toolbar must be added here too.
    EXPECT_EQ(buttons, QStringList({"Show", "CodeLine", "Setting", "Help", "About"}));
    EXPECT_TRUE(window.GetCommandBars().Action("Lumbrix.Connect.Show")->isChecked()) << "its window is open";

    EXPECT_NE(window.Explorer().FindItem("Crossing"), nullptr);
    EXPECT_NE(window.Explorer().FindItem("Crossing.c"), nullptr);
    EXPECT_EQ(window.windowTitle(), "crossing - Velmora Studio");
}

// The dock is closed through Qt and reopened through the toolbar's button, and the Show action's
// check mark has to follow the closing.
TEST_F(StartTest, ClosingTheToolWindowAndShowingItAgainGoesThroughTheAddIn) {
    StudioWindow &window = StartStudio();
    ASSERT_TRUE(WaitForTreeItem(window, "Solution").isValid());
    QDockWidget *dock = nullptr;
    // Matches by title alone and does not stop at the first hit, so with several docks of that
    // title the last one counts.
    for (QDockWidget *candidate : window.findChildren<QDockWidget *>())
        if (candidate->windowTitle() == "Velmora") dock = candidate;
    ASSERT_NE(dock, nullptr);
    dock->close();
    // The sync runs before the check mark is read, as the test does not return to the event loop
    // between closing the dock and checking it.
    window.SyncWithIde();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(window.GetCommandBars().Action("Lumbrix.Connect.Show")->isChecked());

    // The button itself is clicked, not the action triggered. The cast gives null when the action
    // has no tool button on this toolbar, which the assertion below catches.
    QToolButton *show =
        qobject_cast<QToolButton *>(window.GetCommandBars().Toolbar("Velmora")->widgetForAction(
            window.GetCommandBars().Action("Lumbrix.Connect.Show")));
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    // This is the same dock pointer as before the closing, so the window must be hidden and shown
    // again, not built anew.
    EXPECT_TRUE(dock->isVisible());
}

// The add-in brings its own windows into the Studio's Qt application: each of these buttons opens
// the add-in's dialog over the main window, and Escape closes it again.
TEST_F(StartTest, TheAddInsButtonsOpenTheAddInsOwnWindows) {
    StudioWindow &window = StartStudio();
    ASSERT_TRUE(WaitForTreeItem(window, "Solution").isValid());
    QToolBar *toolbar = window.GetCommandBars().Toolbar("Velmora");
    ASSERT_NE(toolbar, nullptr);
    const struct {
        QString button;
        QString title;
    } cases[] = {
        {"CodeLine", "Code Line Calculator"},
        {"Setting", "Velmora Settings"},
        {"About", "About UML Velmora"},
    };
    // The trace names the button in any failure, since all cases share the same checks.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        QAction *action = nullptr;
        for (QAction *candidate : toolbar->actions())
            if (candidate->text() == c.button) action = candidate;
        ASSERT_NE(action, nullptr);
        QString title;
        // Armed before the click, because a modal dialog can hold mouseClick in its own event loop
        // and nothing after the click would run to close it. The title stays empty if no dialog
        // shows, so the comparison below fails in that case too.
        velmora::testing::WhenShown([&](QWidget *dialog) {
            title = dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
        EXPECT_EQ(title, c.title);
        // A dialog left open here would block the clicks of the next case.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window closed";
    }
}

// Works without a Studio: only userFolder is redirected to an empty temporary folder, so the
// registration leaves the run's own user folder alone.
TEST_F(StartTest, AFirstStartRegistersTheAddInOnceAndLeavesAnExistingListAlone) {
    QTemporaryDir fresh;
    StudioPaths paths = StudioPaths::Current();
    paths.userFolder = fresh.path().toStdString();
    const FirstStartResult first = RegisterProductAddInOnFirstStart(paths);
    EXPECT_TRUE(first.registered) << first.message;
    QFile list(fresh.path() + "/addins.reg");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains("Lumbrix.Connect"));
    EXPECT_TRUE(QFileInfo::exists(fresh.path() + "/classes.reg"));

    // The second call finds the list the first one wrote, and must neither register again nor
    // report anything.
    const FirstStartResult second = RegisterProductAddInOnFirstStart(paths);
    EXPECT_FALSE(second.registered);
    EXPECT_TRUE(second.message.empty());
}

// With the solution and project files removed, only the sources are left in the folder to build a
// solution from.
TEST_F(StartTest, AFolderOfSourcesBecomesASolutionThatTheNextStartOpens) {
    QFile::remove(QString::fromStdString(example.solutionFile));
    QFile::remove(QString::fromStdString(example.projectFile));
    StudioWindow &window = StartStudio(OptionsFor(example.folder));
    ASSERT_TRUE(window.GetIde().GetSolution().IsOpen());
    EXPECT_EQ(window.GetIde().GetSolution().FullName(), Path("crossing.vmsln"));
    EXPECT_NE(window.Explorer().FindItem("Crossing.h"), nullptr);
    // Closing destroys the window, so `window` must not be used after this. It also keeps two
    // Studios from existing at once, as StartStudio builds the new one before it lets go of the
    // old.
    ASSERT_TRUE(CloseStudio());

    StudioWindow &again = StartStudio(OptionsFor(""));
    EXPECT_EQ(again.GetIde().GetSolution().FullName(), Path("crossing.vmsln"));
    EXPECT_EQ(again.Settings().RecentSolutions().front(), Path("crossing.vmsln"));
}

TEST_F(StartTest, ABrokenSolutionIsReportedAndTheWindowStaysEmpty) {
    // The solution names a project file that the test never writes, and the message has to name
    // that file.
    std::FILE *broken = std::fopen(Path("broken.vmsln").c_str(), "w");
    std::fputs("velmora solution 1\nproject missing.vmproj\n", broken);
    std::fclose(broken);
    // Armed before the start, which would otherwise hang in the box's modal loop. As no solution
    // opens, StartStudio then returns without waiting for a tree.
    auto answer = AnswerNextMessageBox(QMessageBox::Ok);
    StudioWindow &window = StartStudio(OptionsFor(Path("broken.vmsln")));
    EXPECT_TRUE(answer->answered);
    EXPECT_TRUE(answer->text.contains("missing.vmproj")) << answer->text.toStdString();
    EXPECT_FALSE(window.GetIde().GetSolution().IsOpen());
}

using EditorTest = StudioTest;

TEST_F(EditorTest, ATabFollowsItsDocumentThroughTypingUndoGoToLineAndSave) {
    StudioWindow &window = StartStudio();
    SolutionExplorer &explorer = window.Explorer();
    QTreeWidgetItem *file = explorer.FindItem("Crossing.c");
    ASSERT_NE(file, nullptr);
    // The file is opened from the keyboard: its folder is unfolded, the explorer gets the focus,
    // and Return acts on the current item.
    file->parent()->setExpanded(true);
    explorer.setFocus();
    explorer.setCurrentItem(file);
    QTest::keyClick(&explorer, Qt::Key_Return);
    CodeEditor *editor = window.Editors().CurrentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->IdeDocument().FullName(), Path("Crossing.c"));
    EXPECT_EQ(window.Editors().tabText(window.Editors().currentIndex()), "Crossing.c");

    ASSERT_TRUE(editor->GoToLine(6));
    EXPECT_EQ(editor->CurrentLine(), 6);
    QTest::keyClicks(editor, "/* note */");
    EXPECT_EQ(window.Editors().tabText(window.Editors().currentIndex()), "Crossing.c*");
    EXPECT_TRUE(editor->IdeDocument().Text().find("/* note */#include \"sme.h\"") != std::string::npos);

    // One undo must take back all ten typed characters, and reaching the saved text again must
    // also clear the star.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.Editors().tabText(window.Editors().currentIndex()), "Crossing.c")
        << "undone to the saved text";
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.Editors().tabText(window.Editors().currentIndex()), "Crossing.c*");

    // Both neighbours of the valid range, 0 and one past the last line, are refused.
    EXPECT_FALSE(editor->GoToLine(0));
    EXPECT_FALSE(editor->GoToLine(editor->blockCount() + 1));
    EXPECT_GT(editor->LineNumberWidth(), 0);

    window.MenuAction("file.save")->trigger();
    EXPECT_EQ(window.Editors().tabText(window.Editors().currentIndex()), "Crossing.c");
    EXPECT_NE(ReadFile("Crossing.c").find("/* note */#include \"sme.h\""), std::string::npos);
}

TEST_F(EditorTest, ClosingWithUnsavedDocumentsAsksAndCancelKeepsEverything) {
    StudioWindow &window = StartStudio();
    CodeEditor *editor = window.OpenFile(Path("main.c"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x");
    // Read from disk after typing, so it holds the text without the "x". Saving later must give
    // "x" followed by exactly this, as typing starts at the top of the file.
    const std::string before = ReadFile("main.c");

    auto cancel = AnswerNextMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(cancel->answered);
    EXPECT_TRUE(cancel->text.contains("main.c")) << cancel->text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(editor->IdeDocument().Saved());

    // An answer serves one box only, so the second closing needs its own. CloseStudio then
    // destroys the window and the editor, and only the file is checked afterwards.
    auto save = AnswerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(CloseStudio());
    EXPECT_TRUE(save->answered);
    EXPECT_EQ(ReadFile("main.c"), "x" + before);
}

TEST_F(EditorTest, ClosingATabOfAnUnsavedDocumentCanDropItsChanges) {
    StudioWindow &window = StartStudio();
    CodeEditor *editor = window.OpenFile(Path("main.c"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "gone");
    const std::string before = ReadFile("main.c");
    auto drop = AnswerNextMessageBox(QMessageBox::No);
    window.MenuAction("file.close")->trigger();
    EXPECT_TRUE(drop->answered);
    // Closing the tab must close the document behind it as well, while the window itself stays
    // open.
    EXPECT_EQ(window.Editors().count(), 0);
    EXPECT_EQ(window.GetIde().GetDocuments().Count(), 0);
    EXPECT_EQ(ReadFile("main.c"), before);
}

using ExplorerTest = StudioTest;

TEST_F(ExplorerTest, FilesAndFoldersAreAddedToAndRemovedFromTheProjectFile) {
    StudioWindow &window = StartStudio();
    SolutionExplorer &explorer = window.Explorer();
    std::string error;
    ASSERT_TRUE(explorer.AddFolder(explorer.FindItem("Crossing"), "Notes", &error)) << error;
    // The test does not write day.txt itself, so the check further down that it exists also shows
    // that adding a file creates it.
    ASSERT_TRUE(explorer.AddFile(explorer.FindItem("Notes"), Path("day.txt"), &error)) << error;
    // The exact text shows that the file is listed inside its folder's block, not beside it.
    EXPECT_NE(ReadFile("crossing.vmproj").find("folder Notes\n    file day.txt\nend\n"), std::string::npos)
        << ReadFile("crossing.vmproj");
    // The file sits in Notes and is now added to the project itself: a second listing is refused
    // even under another parent.
    EXPECT_FALSE(explorer.AddFile(explorer.FindItem("Crossing"), Path("day.txt"), &error))
        << "listed already";
    EXPECT_NE(error.find("day.txt"), std::string::npos);

    // Removing the folder takes its entries out of the project file and the tree, but deletes
    // nothing on disk.
    ASSERT_TRUE(explorer.RemoveItem(explorer.FindItem("Notes"), &error)) << error;
    EXPECT_EQ(ReadFile("crossing.vmproj").find("Notes"), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("day.txt")))) << "the file stays on disk";
    EXPECT_EQ(explorer.FindItem("Notes"), nullptr);
    EXPECT_FALSE(explorer.RemoveItem(explorer.FindItem("Crossing"), &error)) << "a project is no item";
}

// No answer is armed, since nothing is unsaved and replacing the solution should not ask.
TEST_F(ExplorerTest, ANewSolutionReplacesTheOpenOne) {
    StudioWindow &window = StartStudio();
    ASSERT_TRUE(window.NewSolution(Path("other.vmsln")));
    EXPECT_EQ(window.GetIde().GetSolution().FullName(), Path("other.vmsln"));
    EXPECT_EQ(window.GetIde().GetSolution().GetProjects().Count(), 0);
    EXPECT_EQ(window.Explorer().FindItem("Crossing"), nullptr);
    EXPECT_EQ(window.Settings().RecentSolutions().front(), Path("other.vmsln"));
}

} // namespace
} // namespace velmora::studio::testing
