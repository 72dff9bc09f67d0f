// The IDE services over a real solution in a temporary folder.
#include "ide/ide.h"
#include "lumbrix/services/ide_services.h"
#include "solution_fixture.h"

namespace velmora::lumbrix {
namespace {

using testing::SolutionFixture;

// Both slash kinds end the folder part, and only the text after the last dot is dropped, so
// "two.dots.vmsln" gives "two.dots". A path without a folder or an extension gives an empty name,
// not a partial one.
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
    // The path is printed with a failure because the rows share one expectation and would
    // otherwise look alike.
    for (const auto &c : cases)
        EXPECT_EQ(SolutionNameOf(c.fullName), c.name) << c.fullName;
}

TEST_F(SolutionFixture, SolutionNameOfTheOpenSolutionAndOfNone) {
    EXPECT_EQ(services.SolutionName(), "demo");
    ide.GetSolution().Close();
    EXPECT_EQ(services.SolutionName(), "");
}

// A program halted by BreakAll counts as active just like a running one; only before Go and after
// Stop is the answer false.
TEST_F(SolutionFixture, DebuggerIsActiveOutsideDesignMode) {
    EXPECT_FALSE(services.IsDebuggerActive());
    ide.GetDebugger().Go();
    EXPECT_TRUE(services.IsDebuggerActive());
    ide.GetDebugger().BreakAll();
    EXPECT_TRUE(services.IsDebuggerActive());
    ide.GetDebugger().Stop();
    EXPECT_FALSE(services.IsDebuggerActive());
}

// The second argument asks for a save. The result tells whether the document had unsaved changes
// when the call came, so it is true even if that same call then saves them.
TEST_F(SolutionFixture, OpenedDocumentIsModifiedAndSavedOnlyWithAutoSave) {
    const std::string file = WriteFile("App/Events.h", "old\n");
    EXPECT_FALSE(services.TestOpenedDocIsModified(file, true)); // not open: nothing is saved

    ide::Document *document = ide.GetItemOperations().OpenFile(file);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(services.TestOpenedDocIsModified(file, true)); // open but unchanged

    // The selection holds the line's text without its line break: "old" becomes "new", and the
    // saved file below reads "new\n".
    ASSERT_TRUE(document->Selection().SelectLineText(1));
    ASSERT_TRUE(document->Selection().Replace("new"));
    // Without the save flag the call only reports: the document stays modified and the disk keeps
    // the old text.
    EXPECT_TRUE(services.TestOpenedDocIsModified(file, false));
    EXPECT_FALSE(document->Saved());
    EXPECT_EQ(ReadFile(file), "old\n");

    // The path is compared without regard to case; the document is saved to its own file.
    std::string otherCase = file;
    // "Events.h" has 8 characters, so only the file name changes case and the folder part stays
    // exact.
    otherCase.replace(otherCase.size() - 8, 8, "EVENTS.H");
    EXPECT_TRUE(services.TestOpenedDocIsModified(otherCase, true));
    EXPECT_TRUE(document->Saved());
    EXPECT_EQ(ReadFile(file), "new\n");
    // Saving under the path passed in, instead of the document's own, would have left a second
    // file here.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(otherCase)));
}

TEST_F(SolutionFixture, AFailedAutoSaveIsReportedInThePaneWithItsReason) {
    // The file gets a folder of its own, so that the folder can be removed later without touching
    // the solution's.
    const std::string file = WriteFile("Gone/Events.h", "old\n");
    ide::Document *document = ide.GetItemOperations().OpenFile(file);
    ASSERT_NE(document, nullptr);
    // The edit is needed because an unchanged document gives the call nothing to save.
    ASSERT_TRUE(document->Selection().Replace("new "));
    ASSERT_TRUE(QDir(QString::fromStdString(Path("Gone"))).removeRecursively()); // nowhere to save to

    // The answer stays true when the save fails, as the document was modified; the failure shows
    // only in the pane.
    EXPECT_TRUE(services.TestOpenedDocIsModified(file, true));
    EXPECT_FALSE(document->Saved());
    // Pane() creates a missing pane, so this check proves only that there is an output window. The
    // text compared next proves that the message was written.
    ASSERT_NE(services.GetOutputPane().Pane(), nullptr);
    // rfind with position 0 matches only at the start of the text, so the reason after the last
    // colon may be anything.
    EXPECT_EQ(services.GetOutputPane().Pane()->Text().rfind(
                  "The file could not be saved: " + file + ": cannot be written: ", 0),
              0u)
        << services.GetOutputPane().Pane()->Text();
}

TEST_F(SolutionFixture, ActiveProjectIsTheStartUpProjectElseTheActiveDocumentsProject) {
    EXPECT_EQ(services.ActiveProjectName(), "");
    ide::Project &first = AddProject("First");
    ide::Project &second = AddProject("Second");
    const std::string file = WriteFile("Second/b.c");
    ASSERT_NE(second.Object()->AddFile(file), nullptr);
    ASSERT_NE(ide.GetItemOperations().OpenFile(file), nullptr);
    // No start-up project is set yet, although "First" was added first, so the active document
    // decides.
    EXPECT_EQ(services.ActiveProjectName(), "Second");
    // The document of "Second" is still the active one, which shows that the start-up project
    // takes precedence.
    ASSERT_TRUE(ide.GetSolution().GetSolutionBuild().SetStartupProject(&first));
    EXPECT_EQ(services.ActiveProjectName(), "First");
}

TEST_F(SolutionFixture, ProjectsAreFoundByNameWithoutRegardToCase) {
    ide::Project &app = AddProject("App");
    EXPECT_EQ(services.FindProject("app"), &app);
    EXPECT_EQ(services.FindProject("Other"), nullptr);
    EXPECT_EQ(services.ProjectDirectory("APP"), Path("App"));
    EXPECT_EQ(services.ProjectDirectory("Other"), "");
    EXPECT_EQ(services.ProjectDirectory(""), "");
}

// The solution folder is added between the two projects, so the list has to skip it and go on to
// "Lib".
TEST_F(SolutionFixture, ProjectListLeavesOutSolutionFolders) {
    AddProject("App");
    ASSERT_NE(ide.GetSolution().AddSolutionFolder("Docs"), nullptr);
    AddProject("Lib");
    EXPECT_EQ(services.ProjectNames(), (std::vector<std::string>{"App", "Lib"}));
}

// The files are added source first and partly inside a filter, so the expected order can't come
// from the order of adding. "notes.txt" is neither header nor source and drops out, while ".H" and
// ".CPP" count despite their case.
TEST_F(SolutionFixture, ProjectFilesAreHeadersFromEveryFolderThenSources) {
    ide::Project &app = AddProject("App");
    ide::VcProject &vc = *app.Object();
    ASSERT_NE(vc.AddFile(WriteFile("App/main.c")), nullptr);
    ASSERT_NE(vc.AddFile(WriteFile("App/App.h")), nullptr);
    ASSERT_NE(vc.AddFile(WriteFile("App/notes.txt")), nullptr);
    ide::VcFilter *folder = vc.AddFilter("machines");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(folder->AddFile(WriteFile("App/m/Lamp.CPP")), nullptr);
    ASSERT_NE(folder->AddFile(WriteFile("App/m/Lamp.H")), nullptr);
    EXPECT_EQ(services.ProjectFiles(app),
              (std::vector<std::string>{Path("App/App.h"), Path("App/m/Lamp.H"), Path("App/main.c"),
                                        Path("App/m/Lamp.CPP")}));
}

TEST_F(SolutionFixture, AddingFilesSavesAllAndAddsSourceThenHeader) {
    ide::Project &app = AddProject("App");
    const std::string header = WriteFile("App/Lamp.h"), source = WriteFile("App/Lamp.c");
    ide::Document *open = ide.GetItemOperations().OpenFile(WriteFile("App/other.c", "x\n"));
    // This unsaved edit is in a file that isn't being added; it must be saved all the same.
    ASSERT_TRUE(open->Selection().Replace("y"));

    services.AddFilesToProject(app, source, header, "");
    EXPECT_TRUE(open->Saved());
    // The header is listed first because ProjectFiles puts headers first, so this doesn't show the
    // order of adding.
    EXPECT_EQ(services.ProjectFiles(app), (std::vector<std::string>{header, source}));
    EXPECT_TRUE(messages.boxes.empty());
}

// A non-empty last argument makes the call pass over the source and header, even though both exist
// on disk.
TEST_F(SolutionFixture, AnEventIdentifierFileIsAddedAlone) {
    ide::Project &app = AddProject("App");
    const std::string events = WriteFile("App/Events.h");
    services.AddFilesToProject(app, WriteFile("App/Lamp.c"), WriteFile("App/Lamp.h"), events);
    EXPECT_EQ(services.ProjectFiles(app), (std::vector<std::string>{events}));
}

TEST_F(SolutionFixture, AFailedAdditionIsShownAndTheOtherFileStillAdded) {
    ide::Project &app = AddProject("App");
    const std::string source = WriteFile("App/Lamp.c");
    ASSERT_NE(app.Object()->AddFile(source), nullptr); // already in the project: adding fails
    const std::string header = WriteFile("App/Lamp.h");
    services.AddFilesToProject(app, source, header, "");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(messages.boxes[0].text, "Failed to add c/cpp files to current project!");
    // The refused source is still listed once, from the first addition.
    EXPECT_EQ(services.ProjectFiles(app), (std::vector<std::string>{header, source}));

    // The header joined the project in the call above, so adding it again as the event file fails,
    // with a message of its own. The recorder keeps earlier boxes, hence two.
    services.AddFilesToProject(app, "", "", header);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, "Failed to add eventid files to current project!");
}

TEST_F(SolutionFixture, RemovingFilesTakesThemFromEveryFolderAndLeavesThemOnDisk) {
    ide::Project &app = AddProject("App");
    ide::VcFilter *folder = app.Object()->AddFilter("m");
    const std::string source = WriteFile("App/m/Lamp.c"), header = WriteFile("App/m/Lamp.h");
    const std::string kept = WriteFile("App/main.c");
    ASSERT_NE(folder->AddFile(source), nullptr);
    ASSERT_NE(folder->AddFile(header), nullptr);
    ASSERT_NE(app.Object()->AddFile(kept), nullptr);

    std::string upperSource = source;
    // The last 6 characters are "Lamp.c".
    upperSource.replace(upperSource.size() - 6, 6, "LAMP.C"); // compared without regard to case
    services.RemoveFilesFromProject(app, upperSource, header);
    EXPECT_EQ(services.ProjectFiles(app), (std::vector<std::string>{kept}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(source)));
}

TEST_F(SolutionFixture, OpenFileAndMoveLineTo) {
    const std::string file = WriteFile("a.c", "one\ntwo\nthree\nfour\n");
    EXPECT_TRUE(services.OpenFileAndMoveLineTo(file, 3));
    // The service answers only true or false, so the document is looked up to check the caret.
    ide::Document *document = ide.GetDocuments().Find(file);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ide.GetDocuments().ActiveDocument(), document);
    EXPECT_EQ(document->Selection().CurrentLine(), 3);

    // Another document becomes active; 0xFFFFFFFF activates the file again and keeps the caret.
    ASSERT_NE(ide.GetItemOperations().OpenFile(WriteFile("b.c", "b\n")), nullptr);
    EXPECT_TRUE(services.OpenFileAndMoveLineTo(file, kKeepCaret));
    EXPECT_EQ(ide.GetDocuments().ActiveDocument(), document);
    EXPECT_EQ(document->Selection().CurrentLine(), 3);

    EXPECT_FALSE(services.OpenFileAndMoveLineTo(Path("missing.c"), 1));
}

TEST_F(SolutionFixture, OpenAndIsFileOpen) {
    const std::string file = WriteFile("a.c", "x\n");
    EXPECT_FALSE(services.IsFileOpen(file));
    EXPECT_TRUE(services.OpenFile(file));
    EXPECT_TRUE(services.IsFileOpen(file));
    EXPECT_FALSE(services.OpenFile(Path("missing.c")));
}

TEST_F(SolutionFixture, ExecuteCommandAnswersWhetherItRan) {
    EXPECT_TRUE(services.ExecuteCommand("File.SaveAll"));
    EXPECT_FALSE(services.ExecuteCommand("No.Such.Command"));
}

TEST_F(SolutionFixture, OutputPaneIsCreatedOnceAndEachWriteIsALine) {
    ide::OutputWindowPanes &panes = ide.GetWindows().Output().GetOutputWindow()->GetOutputWindowPanes();
    // Counted before the first write, since that write creates the pane and the IDE may have
    // others.
    const int before = panes.Count();
    services.GetOutputPane().WriteLine("first");
    services.GetOutputPane().WriteLine("second");
    ASSERT_EQ(panes.Count(), before + 1);
    // Panes are numbered from 1, so the item at Count() is the last, the one just added.
    ide::OutputWindowPane *pane = panes.Item(panes.Count());
    EXPECT_EQ(pane->Name(), "Velmora");
    EXPECT_EQ(pane->Text(), "first\nsecond\n");
    services.GetOutputPane().Clear();
    EXPECT_EQ(pane->Text(), "");
    // Clearing empties the text but keeps the pane, so the pointer taken above still serves.
    EXPECT_EQ(panes.Count(), before + 1);
}

} // namespace
} // namespace velmora::lumbrix
