// IDE events reach the control as its notifications, and only those that concern it.
#include "ide/ide.h"
#include "shell_fixture.h"

namespace velmora::lumbrix {
namespace {

using Lines = std::vector<std::string>;

class Forwarding : public testing::ShellFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(connectAddIn(), com::S_OK);
        notifications().clear();
    }
};

TEST_F(Forwarding, AddingSourceFilesToAProjectGivesOneItemAddedEach) {
    ide::Project &app = addProject("App");
    notifications().clear();
    const std::string source = writeFile("App/Lamp.CPP"), text = writeFile("App/notes.txt");
    ASSERT_NE(app.object()->addFile(source), nullptr);
    ASSERT_NE(app.object()->addFile(text), nullptr);
    EXPECT_EQ(notifications(), (Lines{"OnItemAdded(" + source + ")"}));

    notifications().clear();
    ASSERT_TRUE(app.findFile(source)->remove());
    ASSERT_TRUE(app.findFile(text)->remove());
    EXPECT_EQ(notifications(), (Lines{"OnItemRemoved(" + source + ")"}));
}

TEST_F(Forwarding, AProjectJoiningTheSolutionGivesOneRefreshAndNoneOfItsFiles) {
    // A project file with sources, written by one IDE and added to the solution of another.
    {
        ide::Ide other;
        other.solution().create(path("other.vmsln"));
        QDir().mkpath(QString::fromStdString(path("Lib")));
        ide::Project &lib = other.solution().addNewProject("Lib", path("Lib/Lib.vmproj"));
        ASSERT_NE(lib.object()->addFile(writeFile("Lib/a.c")), nullptr);
        ASSERT_NE(lib.object()->addFile(writeFile("Lib/a.h")), nullptr);
    }
    ide.solution().addFromFile(path("Lib/Lib.vmproj"));
    EXPECT_EQ(notifications(), (Lines{"OnProjectUpdated(1)"}));
    EXPECT_FALSE(connect->eventForwarder().projectBeingAdded());

    notifications().clear();
    ASSERT_NE(ide.solution().projects().item(1)->object()->addFile(writeFile("Lib/b.c")), nullptr);
    EXPECT_EQ(notifications(), (Lines{"OnItemAdded(" + path("Lib/b.c") + ")"}));
}

TEST_F(Forwarding, ASolutionFolderChangesNothing) {
    ASSERT_NE(ide.solution().addSolutionFolder("Docs"), nullptr);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(Forwarding, SolutionOpenedClosedAndRenamed) {
    addProject("App");
    notifications().clear();
    ide.solution().close();
    EXPECT_EQ(notifications(), (Lines{"OnProjectUpdated(0)"}));
    notifications().clear();
    ide.solution().open(path("demo.vmsln"));
    EXPECT_EQ(notifications(), (Lines{"OnProjectUpdated(1)"})); // the project's files are not forwarded
    notifications().clear();
    ASSERT_TRUE(ide.solution().saveAs(path("renamed.vmsln")));
    EXPECT_EQ(notifications(), (Lines{"OnProjectUpdated(1)"}));
}

TEST_F(Forwarding, ProjectsRemovedAndRenamedRefresh) {
    ide::Project &app = addProject("App");
    notifications().clear();
    ASSERT_TRUE(app.setName("Renamed"));
    ASSERT_TRUE(ide.solution().remove(app));
    EXPECT_EQ(notifications(), (Lines{"OnProjectUpdated(1)", "OnProjectUpdated(1)"}));
}

TEST_F(Forwarding, OnlyLeavingTheDebuggerIsForwarded) {
    ide.debugger().go();
    ide.debugger().breakAll();
    EXPECT_TRUE(notifications().empty());
    ide.debugger().stop();
    EXPECT_EQ(notifications(), (Lines{"OnDebuggerModeChanged()"}));
}

TEST_F(Forwarding, SavedDocumentsAreForwardedWithTheirPath) {
    const std::string file = writeFile("a.c", "x\n");
    ide::Document *document = ide.itemOperations().openFile(file);
    ASSERT_TRUE(document->selection().replace("y"));
    ASSERT_TRUE(document->save());
    EXPECT_EQ(notifications(), (Lines{"OnDocumentSaved(" + file + ")"}));
}

TEST_F(Forwarding, NothingIsForwardedAfterDisconnection) {
    std::vector<std::string> &seen = notifications();
    connect->OnDisconnection(DisconnectMode::UserClosed, nullptr);
    addIn = nullptr;
    ide.debugger().go();
    ide.debugger().stop();
    ide.solution().close();
    EXPECT_TRUE(seen.empty());
}

TEST(SourceOrHeader, ByExtensionWithoutRegardToCase) {
    for (const char *path : {"a.c", "a.C", "b.cpp", "b.CPP", "c.h", "/x/y.H"})
        EXPECT_TRUE(isSourceOrHeader(path)) << path;
    for (const char *path : {"a.txt", "a.hpp", "a.cc", "c", "a.c.bak", ".cpp.txt"})
        EXPECT_FALSE(isSourceOrHeader(path)) << path;
}

} // namespace
} // namespace velmora::lumbrix
