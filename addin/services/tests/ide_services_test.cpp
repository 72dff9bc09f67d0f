// The IDE services over a real solution in a temporary folder.
#include "ide/ide.h"
#include "lumbrix/services/ide_services.h"
#include "solution_fixture.h"

namespace velmora::lumbrix {
namespace {

using testing::SolutionFixture;

TEST(SolutionName, IsTheFileNameWithoutFolderAndExtension) {
    const struct {
        const char *fullName;
        const char *name;
    } cases[] = {
        {"C:/projects/demo.sln", "demo"},
        {"C:\\work\\demo.sln", "demo"},
        {"/home/u/two.dots.vmsln", "two.dots"},
        {"/a.b", ""},           // shorter than 5 characters
        {"/projects/demo", ""}, // no extension
        {"/work.d/demo", ""},   // the last dot is in a folder name
        {"demo.vmsln", ""},     // no folder
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(solutionNameOf(c.fullName), c.name) << c.fullName;
}

TEST_F(SolutionFixture, SolutionNameOfTheOpenSolutionAndOfNone) {
    EXPECT_EQ(services.solutionName(), "demo");
    ide.solution().close();
    EXPECT_EQ(services.solutionName(), "");
}

TEST_F(SolutionFixture, DebuggerIsActiveOutsideDesignMode) {
    EXPECT_FALSE(services.isDebuggerActive());
    ide.debugger().go();
    EXPECT_TRUE(services.isDebuggerActive());
    ide.debugger().breakAll();
    EXPECT_TRUE(services.isDebuggerActive());
    ide.debugger().stop();
    EXPECT_FALSE(services.isDebuggerActive());
}

TEST_F(SolutionFixture, OpenedDocumentIsModifiedAndSavedOnlyWithAutoSave) {
    const std::string file = writeFile("App/Events.h", "old\n");
    EXPECT_FALSE(services.testOpenedDocIsModified(file, true)); // not open: nothing is saved

    ide::Document *document = ide.itemOperations().openFile(file);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(services.testOpenedDocIsModified(file, true)); // open but unchanged

    ASSERT_TRUE(document->selection().selectLineText(1));
    ASSERT_TRUE(document->selection().replace("new"));
    EXPECT_TRUE(services.testOpenedDocIsModified(file, false));
    EXPECT_FALSE(document->saved());
    EXPECT_EQ(readFile(file), "old\n");

    // The path is compared without regard to case; the document is saved to its own file.
    std::string otherCase = file;
    otherCase.replace(otherCase.size() - 8, 8, "EVENTS.H");
    EXPECT_TRUE(services.testOpenedDocIsModified(otherCase, true));
    EXPECT_TRUE(document->saved());
    EXPECT_EQ(readFile(file), "new\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(otherCase)));
}

TEST_F(SolutionFixture, AFailedAutoSaveIsReportedInThePaneWithItsReason) {
    const std::string file = writeFile("Gone/Events.h", "old\n");
    ide::Document *document = ide.itemOperations().openFile(file);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->selection().replace("new "));
    ASSERT_TRUE(QDir(QString::fromStdString(path("Gone"))).removeRecursively()); // nowhere to save to

    EXPECT_TRUE(services.testOpenedDocIsModified(file, true));
    EXPECT_FALSE(document->saved());
    ASSERT_NE(services.outputPane().pane(), nullptr);
    EXPECT_EQ(services.outputPane().pane()->text().rfind(
                  "The file could not be saved: " + file + ": cannot be written: ", 0),
              0u)
        << services.outputPane().pane()->text();
}

TEST_F(SolutionFixture, ActiveProjectIsTheStartUpProjectElseTheActiveDocumentsProject) {
    EXPECT_EQ(services.activeProjectName(), "");
    ide::Project &first = addProject("First");
    ide::Project &second = addProject("Second");
    const std::string file = writeFile("Second/b.c");
    ASSERT_NE(second.object()->addFile(file), nullptr);
    ASSERT_NE(ide.itemOperations().openFile(file), nullptr);
    EXPECT_EQ(services.activeProjectName(), "Second");
    ASSERT_TRUE(ide.solution().solutionBuild().setStartupProject(&first));
    EXPECT_EQ(services.activeProjectName(), "First");
}

TEST_F(SolutionFixture, ProjectsAreFoundByNameWithoutRegardToCase) {
    ide::Project &app = addProject("App");
    EXPECT_EQ(services.findProject("app"), &app);
    EXPECT_EQ(services.findProject("Other"), nullptr);
    EXPECT_EQ(services.projectDirectory("APP"), path("App"));
    EXPECT_EQ(services.projectDirectory("Other"), "");
    EXPECT_EQ(services.projectDirectory(""), "");
}

TEST_F(SolutionFixture, ProjectListLeavesOutSolutionFolders) {
    addProject("App");
    ASSERT_NE(ide.solution().addSolutionFolder("Docs"), nullptr);
    addProject("Lib");
    EXPECT_EQ(services.projectNames(), (std::vector<std::string>{"App", "Lib"}));
}

TEST_F(SolutionFixture, ProjectFilesAreHeadersFromEveryFolderThenSources) {
    ide::Project &app = addProject("App");
    ide::VcProject &vc = *app.object();
    ASSERT_NE(vc.addFile(writeFile("App/main.c")), nullptr);
    ASSERT_NE(vc.addFile(writeFile("App/App.h")), nullptr);
    ASSERT_NE(vc.addFile(writeFile("App/notes.txt")), nullptr);
    ide::VcFilter *folder = vc.addFilter("machines");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(folder->addFile(writeFile("App/m/Lamp.CPP")), nullptr);
    ASSERT_NE(folder->addFile(writeFile("App/m/Lamp.H")), nullptr);
    EXPECT_EQ(services.projectFiles(app),
              (std::vector<std::string>{path("App/App.h"), path("App/m/Lamp.H"), path("App/main.c"),
                                        path("App/m/Lamp.CPP")}));
}

TEST_F(SolutionFixture, AddingFilesSavesAllAndAddsSourceThenHeader) {
    ide::Project &app = addProject("App");
    const std::string header = writeFile("App/Lamp.h"), source = writeFile("App/Lamp.c");
    ide::Document *open = ide.itemOperations().openFile(writeFile("App/other.c", "x\n"));
    ASSERT_TRUE(open->selection().replace("y"));

    services.addFilesToProject(app, source, header, "");
    EXPECT_TRUE(open->saved());
    EXPECT_EQ(services.projectFiles(app), (std::vector<std::string>{header, source}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(SolutionFixture, AnEventIdentifierFileIsAddedAlone) {
    ide::Project &app = addProject("App");
    const std::string events = writeFile("App/Events.h");
    services.addFilesToProject(app, writeFile("App/Lamp.c"), writeFile("App/Lamp.h"), events);
    EXPECT_EQ(services.projectFiles(app), (std::vector<std::string>{events}));
}

TEST_F(SolutionFixture, AFailedAdditionIsShownAndTheOtherFileStillAdded) {
    ide::Project &app = addProject("App");
    const std::string source = writeFile("App/Lamp.c");
    ASSERT_NE(app.object()->addFile(source), nullptr); // already in the project: adding fails
    const std::string header = writeFile("App/Lamp.h");
    services.addFilesToProject(app, source, header, "");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(messages.boxes[0].text, "Failed to add c/cpp files to current project!");
    EXPECT_EQ(services.projectFiles(app), (std::vector<std::string>{header, source}));

    services.addFilesToProject(app, "", "", header);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, "Failed to add eventid files to current project!");
}

TEST_F(SolutionFixture, RemovingFilesTakesThemFromEveryFolderAndLeavesThemOnDisk) {
    ide::Project &app = addProject("App");
    ide::VcFilter *folder = app.object()->addFilter("m");
    const std::string source = writeFile("App/m/Lamp.c"), header = writeFile("App/m/Lamp.h");
    const std::string kept = writeFile("App/main.c");
    ASSERT_NE(folder->addFile(source), nullptr);
    ASSERT_NE(folder->addFile(header), nullptr);
    ASSERT_NE(app.object()->addFile(kept), nullptr);

    std::string upperSource = source;
    upperSource.replace(upperSource.size() - 6, 6, "LAMP.C"); // compared without regard to case
    services.removeFilesFromProject(app, upperSource, header);
    EXPECT_EQ(services.projectFiles(app), (std::vector<std::string>{kept}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(source)));
}

TEST_F(SolutionFixture, OpenFileAndMoveLineTo) {
    const std::string file = writeFile("a.c", "one\ntwo\nthree\nfour\n");
    EXPECT_TRUE(services.openFileAndMoveLineTo(file, 3));
    ide::Document *document = ide.documents().find(file);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ide.documents().activeDocument(), document);
    EXPECT_EQ(document->selection().currentLine(), 3);

    // Another document becomes active; 0xFFFFFFFF activates the file again and keeps the caret.
    ASSERT_NE(ide.itemOperations().openFile(writeFile("b.c", "b\n")), nullptr);
    EXPECT_TRUE(services.openFileAndMoveLineTo(file, kKeepCaret));
    EXPECT_EQ(ide.documents().activeDocument(), document);
    EXPECT_EQ(document->selection().currentLine(), 3);

    EXPECT_FALSE(services.openFileAndMoveLineTo(path("missing.c"), 1));
}

TEST_F(SolutionFixture, OpenAndIsFileOpen) {
    const std::string file = writeFile("a.c", "x\n");
    EXPECT_FALSE(services.isFileOpen(file));
    EXPECT_TRUE(services.openFile(file));
    EXPECT_TRUE(services.isFileOpen(file));
    EXPECT_FALSE(services.openFile(path("missing.c")));
}

TEST_F(SolutionFixture, ExecuteCommandAnswersWhetherItRan) {
    EXPECT_TRUE(services.executeCommand("File.SaveAll"));
    EXPECT_FALSE(services.executeCommand("No.Such.Command"));
}

TEST_F(SolutionFixture, OutputPaneIsCreatedOnceAndEachWriteIsALine) {
    ide::OutputWindowPanes &panes = ide.windows().output().outputWindow()->outputWindowPanes();
    const int before = panes.count();
    services.outputPane().writeLine("first");
    services.outputPane().writeLine("second");
    ASSERT_EQ(panes.count(), before + 1);
    ide::OutputWindowPane *pane = panes.item(panes.count());
    EXPECT_EQ(pane->name(), "Velmora");
    EXPECT_EQ(pane->text(), "first\nsecond\n");
    services.outputPane().clear();
    EXPECT_EQ(pane->text(), "");
    EXPECT_EQ(panes.count(), before + 1);
}

} // namespace
} // namespace velmora::lumbrix
