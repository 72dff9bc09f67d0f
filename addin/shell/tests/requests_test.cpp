// The control's requests, raised by the stand-in control, answered by the connected add-in.
#include <cstdlib>

#include "com/class_registry.h"
#include "ide/ide.h"
#include "lumbrix/shell/lumbrix_ids.h"
#include "shell_fixture.h"

namespace velmora::lumbrix {
namespace {

// Settings and the add-in registration are read from the per-user folder: a temporary one.
class TemporaryHome : public ::testing::Environment {
  public:
    // The test framework calls this before the first test runs. The final 1 replaces a value that
    // is already set, so a developer's real folder is never used.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        setenv("VELMORA_HOME", home_.path().toStdString().c_str(), 1);
    }

  private:
    // The folder is deleted together with this object, so it has to last as long as the tests that
    // read from it.
    QTemporaryDir home_;
};
// The initialiser does the work: it registers the environment before main starts the tests. The
// framework then owns the object and deletes it, so nothing here may do so.
const auto *const kHome = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

class Requests : public testing::ShellFixture {
  protected:
    void SetUp() override { ASSERT_EQ(ConnectAddIn(), com::S_OK); }
    velmora::ramulo::RamuloCtrlObject &Ctrl() { return Control().Control(); }
};

TEST_F(Requests, QuestionsAboutTheSolutionAreAnsweredThroughTheSlots) {
    AddProject("App");
    // Raise returns what the add-in left in the answer slot for that request, so the whole round
    // trip happens inside the call.
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetSlnName>(), "demo");
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetProjectList>(),
              velmora::ramulo::NameList{"App"});
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetProjectDir>("App"), Path("App"));
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::IsDebuggerActive>(), 0);
}

TEST_F(Requests, ProjectScopedRequestsForAnUnknownProjectAreLeftUnanswered) {
    ide::Project &app = AddProject("App");
    ASSERT_NE(app.Object()->AddFile(WriteFile("App/a.h")), nullptr);
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetProjectFileList>("App"),
              velmora::ramulo::NameList{Path("App/a.h")});
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::AddSrcHdrFilesToPrj>(
                  "App", WriteFile("App/b.c"), "", ""),
              1);

    // 7 is planted in both slots as a value the add-in did not give, so getting it back shows that
    // an unknown project leaves the slot alone.
    Ctrl().Slots().addSrcHdrFilesOk = 7;
    Ctrl().Slots().delSrcHdrFilesOk = 7;
    // The list from the earlier question about App is still in the slot and comes back for
    // Missing. A caller cannot tell from the value alone that nobody answered.
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetProjectFileList>("Missing"),
              velmora::ramulo::NameList{Path("App/a.h")});
    EXPECT_EQ(
        Ctrl().Requests().Raise<velmora::ramulo::RequestId::AddSrcHdrFilesToPrj>("Missing", "x.c", "x.h", ""),
        7);
    EXPECT_EQ(
        Ctrl().Requests().Raise<velmora::ramulo::RequestId::DelSrcHdrFilesFromPrj>("Missing", "x.c", "x.h"),
        7);
}

TEST_F(Requests, AddingFilesNotifiesTheControlWhileTheRequestRuns) {
    AddProject("App");
    Notifications().clear();
    const std::string source = WriteFile("App/Lamp.c"), header = WriteFile("App/Lamp.h");
    EXPECT_EQ(
        Ctrl().Requests().Raise<velmora::ramulo::RequestId::AddSrcHdrFilesToPrj>("App", source, header, ""),
        1);
    // Read straight after Raise with no message pumping in between: the control is called back
    // before its own request has returned, first for the source and then for the header.
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{"OnItemAdded(" + source + ")", "OnItemAdded(" + header + ")"}));
}

TEST_F(Requests, AFailedAdditionShowsItsMessageBox) {
    ide::Project &app = AddProject("App");
    const std::string source = WriteFile("App/Lamp.c");
    // With the source already in the project, the request below cannot add it again. The answer is
    // 1 all the same, so here only the message box tells of the failure.
    ASSERT_NE(app.Object()->AddFile(source), nullptr);
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::AddSrcHdrFilesToPrj>(
                  "App", source, WriteFile("App/Lamp.h"), ""),
              1);
    EXPECT_EQ(ui.shown,
              (std::vector<std::string>{"error Error: Failed to add c/cpp files to current project!"}));
}

TEST_F(Requests, ParseCommentStateUpdatesTheControlsCountersInPlace) {
    // The add-in counts through the caller's pointer, so this variable must outlive the request.
    // The text ends in a single backslash, a continued line, which takes the counter from 10 to
    // 11. The answer carries the same pointer back and not a copy of the number.
    std::uint32_t lineCounter = 10;
    const auto answer = Ctrl().Requests().Raise<velmora::ramulo::RequestId::ParseCommentState>(
        "#define A \\", 0, nullptr, &lineCounter);
    EXPECT_EQ(answer.isOk, 1);
    EXPECT_EQ(answer.funcPosLine, &lineCounter);
    EXPECT_EQ(lineCounter, 11u);
}

TEST_F(Requests, DocumentsAreTestedOpenedAndPositioned) {
    const std::string file = WriteFile("a.c", "1\n2\n3\n");
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::OpenFileAndMoveLineTo>(file, 2), 1);
    EXPECT_EQ(ide.GetDocuments().Find(file)->Selection().CurrentLine(), 2);
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::OpenFileAndMoveLineTo>(file, 0xFFFFFFFFu),
              1);
    EXPECT_EQ(ide.GetDocuments().Find(file)->Selection().CurrentLine(), 2);
    // The file is open but was never edited, hence 0.
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::TestOpenedDocIsModified>(file, true), 0);
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::IsFileOpen>(file), 1);
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::ExecuteCommand>("File.SaveAll"), 1);
}

TEST_F(Requests, PaneRequestsWriteToTheVelmoraPane) {
    // Connecting has already written its greeting to the pane. Cleaning first leaves just the new
    // text, to which the request adds the line end.
    Ctrl().Requests().Raise<velmora::ramulo::RequestId::CleanPane>();
    Ctrl().Requests().Raise<velmora::ramulo::RequestId::OutPutStringToPane>("scanned");
    EXPECT_EQ(PaneText(), "scanned\n");
}

TEST_F(Requests, GeneratorRequestsEditTheIdesDocuments) {
    ide::Project &app = AddProject("App");
    (void)app;
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::CheckAddAppAtomic>("App", "Lamp"), 1);
    EXPECT_EQ(
        Ctrl().Requests().Raise<velmora::ramulo::RequestId::CreateAppFiles>("App", "Lamp", "NULL", "NULL"),
        1);
    const std::string source = Path("App/Lamp.cpp"), header = Path("App/Lamp.h");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(source)));
    // The project lists the header before the source, and the C test below expects the same order.
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetProjectFileList>("App"),
              (velmora::ramulo::NameList{header, source}));

    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::CheckAddStateAtomic>(
                  source, header, "On", "Lamp", "Lamp", "On", 0, "NULL", "NULL"),
              1);
    // The generator leaves the document open in the IDE with the change unsaved, so the new state
    // is looked for in the editor's text and not in the file on disk.
    ide::Document *edited = ide.GetDocuments().Find(source);
    ASSERT_NE(edited, nullptr);
    EXPECT_FALSE(edited->Saved()); // an unsaved, undoable editor change
    EXPECT_NE(edited->Text().find("On"), std::string::npos);
}

TEST_F(Requests, ChoosingCInTheSettingsMakesTheNextApplicationACFile) {
    AddProject("App");
    // Only the file type is changed, and OK stores it for the whole process, where the generator
    // request below picks it up.
    ui.onSettings = [](SettingsDialogModel &dialog) {
        dialog.ChooseFileType(kFileTypeC);
        dialog.PressOk();
    };
    ASSERT_TRUE(ide.ExecuteCommand("Lumbrix.Connect.Setting"));
    // This request alone is enough for the project to list both files; CreateAppFiles is not
    // raised here. With C chosen, the source is Door.c, where the test above got Lamp.cpp.
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::CheckAddAppAtomic>("App", "Door"), 1);
    EXPECT_EQ(Ctrl().Requests().Raise<velmora::ramulo::RequestId::GetProjectFileList>("App"),
              (velmora::ramulo::NameList{Path("App/Door.h"), Path("App/Door.c")}));
    // Puts back the process-wide values, since later tests expect a .cpp source.
    ProcessSettings::Instance().Update({kDefaultMaxLevel, kFileTypeCpp});
}

// Works without an IDE or the fixture: registering the library is enough to create the add-in by
// its ProgID, and the versioned ProgID leads to the same class.
TEST(ClassServer, TheLibraryRegistersAndCreatesConnect) {
    QTemporaryDir folder;
    com::ClassRegistry registry(folder.filePath("classes.reg").toStdString());
    ASSERT_TRUE(registry.Register(VELMORA_LUMBRIX_LIBRARY).IsOk());
    com::ComPtr<IDTExtensibility2> addIn;
    ASSERT_TRUE(registry.CreateInstance("Lumbrix.Connect", IDTExtensibility2::kIid, addIn.PutVoid()).IsOk());
    EXPECT_TRUE(addIn);
    EXPECT_EQ(registry.ClsidFromProgId("Lumbrix.Connect.1"), CLSID_Connect);
}

} // namespace
} // namespace velmora::lumbrix
