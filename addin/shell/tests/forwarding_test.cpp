// IDE events reach the control as its notifications, and only those that concern it.
#include "ide/ide.h"
#include "shell_fixture.h"

namespace velmora::lumbrix {
namespace {

using Lines = std::vector<std::string>;

// Connecting produces notifications of its own, so they are cleared here and each test starts from
// an empty list.
class Forwarding : public testing::ShellFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(ConnectAddIn(), com::S_OK);
        Notifications().clear();
    }
};

TEST_F(Forwarding, AddingSourceFilesToAProjectGivesOneItemAddedEach) {
    ide::Project &app = AddProject("App");
    // Adding the project has already notified the control; only what the files cause is of
    // interest here.
    Notifications().clear();
    // The upper-case extension still counts as a source file, while the text file is added and
    // removed without a word to the control. Two additions therefore give one line, and so do two
    // removals.
    const std::string source = WriteFile("App/Lamp.CPP"), text = WriteFile("App/notes.txt");
    ASSERT_NE(app.Object()->AddFile(source), nullptr);
    ASSERT_NE(app.Object()->AddFile(text), nullptr);
    EXPECT_EQ(Notifications(), (Lines{"OnItemAdded(" + source + ")"}));

    Notifications().clear();
    ASSERT_TRUE(app.FindFile(source)->Remove());
    ASSERT_TRUE(app.FindFile(text)->Remove());
    EXPECT_EQ(Notifications(), (Lines{"OnItemRemoved(" + source + ")"}));
}

TEST_F(Forwarding, AProjectJoiningTheSolutionGivesOneRefreshAndNoneOfItsFiles) {
    // A project file with sources, written by one IDE and added to the solution of another.
    {
        // The add-in is connected to the fixture's IDE and not to this one, so nothing done in
        // this block reaches the control. The block ends before the project file is added below.
        ide::Ide other;
        other.GetSolution().Create(Path("other.vmsln"));
        QDir().mkpath(QString::fromStdString(Path("Lib")));
        ide::Project &lib = other.GetSolution().AddNewProject("Lib", Path("Lib/Lib.vmproj"));
        ASSERT_NE(lib.Object()->AddFile(WriteFile("Lib/a.c")), nullptr);
        ASSERT_NE(lib.Object()->AddFile(WriteFile("Lib/a.h")), nullptr);
    }
    ide.GetSolution().AddFromFile(Path("Lib/Lib.vmproj"));
    EXPECT_EQ(Notifications(), (Lines{"OnProjectUpdated(1)"}));
    // The mark that holds back a joining project's files must be down again afterwards. Were it
    // left set, the later addition of b.c would be swallowed too, which the last check of this
    // test rules out.
    EXPECT_FALSE(connect->EventForwarder().ProjectBeingAdded());

    Notifications().clear();
    ASSERT_NE(ide.GetSolution().GetProjects().Item(1)->Object()->AddFile(WriteFile("Lib/b.c")), nullptr);
    EXPECT_EQ(Notifications(), (Lines{"OnItemAdded(" + Path("Lib/b.c") + ")"}));
}

TEST_F(Forwarding, ASolutionFolderChangesNothing) {
    ASSERT_NE(ide.GetSolution().AddSolutionFolder("Docs"), nullptr);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(Forwarding, SolutionOpenedClosedAndRenamed) {
    AddProject("App");
    Notifications().clear();
    ide.GetSolution().Close();
    // The argument is 0 when the solution closes, and 1 when it is opened or saved under another
    // name.
    EXPECT_EQ(Notifications(), (Lines{"OnProjectUpdated(0)"}));
    Notifications().clear();
    ide.GetSolution().Open(Path("demo.vmsln"));
    EXPECT_EQ(Notifications(), (Lines{"OnProjectUpdated(1)"})); // the project's files are not forwarded
    Notifications().clear();
    ASSERT_TRUE(ide.GetSolution().SaveAs(Path("renamed.vmsln")));
    EXPECT_EQ(Notifications(), (Lines{"OnProjectUpdated(1)"}));
}

TEST_F(Forwarding, ProjectsRemovedAndRenamedRefresh) {
    ide::Project &app = AddProject("App");
    Notifications().clear();
    ASSERT_TRUE(app.SetName("Renamed"));
    ASSERT_TRUE(ide.GetSolution().Remove(app));
    // One refresh for the new name and one for the removal. Both carry 1, because the solution
    // itself stays open.
    EXPECT_EQ(Notifications(), (Lines{"OnProjectUpdated(1)", "OnProjectUpdated(1)"}));
}

TEST_F(Forwarding, OnlyLeavingTheDebuggerIsForwarded) {
    ide.GetDebugger().Go();
    ide.GetDebugger().BreakAll();
    // Starting and breaking are both mode changes, yet neither is passed on; only the step back to
    // design mode below is.
    EXPECT_TRUE(Notifications().empty());
    ide.GetDebugger().Stop();
    EXPECT_EQ(Notifications(), (Lines{"OnDebuggerModeChanged()"}));
}

TEST_F(Forwarding, SavedDocumentsAreForwardedWithTheirPath) {
    const std::string file = WriteFile("a.c", "x\n");
    ide::Document *document = ide.GetItemOperations().OpenFile(file);
    // Gives the document a real change, so that the save has something to write.
    ASSERT_TRUE(document->Selection().Replace("y"));
    ASSERT_TRUE(document->Save());
    EXPECT_EQ(Notifications(), (Lines{"OnDocumentSaved(" + file + ")"}));
}

TEST_F(Forwarding, NothingIsForwardedAfterDisconnection) {
    // Taken while the control is still connected and read again at the end, so the same list is
    // watched across the disconnection.
    std::vector<std::string> &seen = Notifications();
    connect->OnDisconnection(DisconnectMode::UserClosed, nullptr);
    addIn = nullptr;
    ide.GetDebugger().Go();
    ide.GetDebugger().Stop();
    ide.GetSolution().Close();
    EXPECT_TRUE(seen.empty());
}

TEST(SourceOrHeader, ByExtensionWithoutRegardToCase) {
    // Just three extensions count, .c, .cpp and .h, in either case.
    for (const char *path : {"a.c", "a.C", "b.cpp", "b.CPP", "c.h", "/x/y.H"})
        EXPECT_TRUE(IsSourceOrHeader(path)) << path;
    // The whole last extension decides: a.c.bak ends in .bak and .cpp.txt in .txt, .hpp and .cc
    // are not in the set, and a bare "c" has no extension at all.
    for (const char *path : {"a.txt", "a.hpp", "a.cc", "c", "a.c.bak", ".cpp.txt"})
        EXPECT_FALSE(IsSourceOrHeader(path)) << path;
}

} // namespace
} // namespace velmora::lumbrix
