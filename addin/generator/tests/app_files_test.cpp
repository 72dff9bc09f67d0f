// Creating an application's files and the event identifier list file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fake_project.h"
#include "golden.h"
#include "recording_sink.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"
#include "vtesting/file_size_limit.h"

namespace velmora::lumbrix::generator::testing {
namespace {

// Each test gets its own project folder and its own message sink, so what a request writes, adds
// to the project or reports can be compared exactly, starting from nothing.
class AppFiles : public ::testing::Test {
  protected:
    // Passes "NULL" for both functions, because the check cases turn on names and files alone.
    // Without a file type the source file is a ".cpp", as with type 0; type 1 selects ".c".
    bool Check(const std::string &app, std::optional<long> fileType = std::nullopt) {
        return CheckAddAppAtomic(project, sink, {project.name, app, "NULL", "NULL", fileType});
    }
    bool Create(const std::string &app, const std::string &entry, const std::string &exit,
                std::optional<long> fileType = std::nullopt) {
        return CreateAppFiles(project, sink, {project.name, app, entry, exit, fileType});
    }
    FakeProject project;
    RecordingSink sink;
};

// Covers both file types: Player with 0 gives Player.cpp, Door with 1 gives Door.c. Success leaves
// the sink empty, so a stray message fails the test even when the files are right.
TEST_F(AppFiles, CreatedFilesMatchTheGoldenFiles) {
    ASSERT_TRUE(Create("Player", "PlayerEntry", "PlayerExit", 0));
    ASSERT_TRUE(Create("Door", "NULL", "NULL", 1));
    EXPECT_EQ(DifferenceFromGolden("created/Player.h", project.Read("Player.h")), "");
    EXPECT_EQ(DifferenceFromGolden("created/Player.cpp", project.Read("Player.cpp")), "");
    EXPECT_EQ(DifferenceFromGolden("created/Door.h", project.Read("Door.h")), "");
    EXPECT_EQ(DifferenceFromGolden("created/Door.c", project.Read("Door.c")), "");
    // The two source types exclude each other, so choosing ".c" must not leave a ".cpp" beside it.
    EXPECT_FALSE(project.Exists("Door.cpp"));
    EXPECT_TRUE(sink.messages.empty());

    CreateServiceFile(sink, project.Path("Events.h"));
    EXPECT_EQ(DifferenceFromGolden("created/Events.h", project.Read("Events.h")), "");
}

// The literal "NULL" stands for no function. The header then has its closing marker on the line
// right after the opening one, while the source still names NULL in the entry and exit macros.
TEST_F(AppFiles, NullFunctionsLeaveTheHandlerRegionEmptyAndWriteNoBodies) {
    ASSERT_TRUE(Create("Door", "NULL", "NULL"));
    const std::string header = project.Read("Door.h"), source = project.Read("Door.cpp");
    EXPECT_NE(header.find("/*{{SME_BEGIN_EVENT_HANDLER(Door)*/\n/*}}SME_END_EVENT_HANDLER*/\n"),
              std::string::npos);
    EXPECT_NE(source.find("\tSME_STATE_ENTRY_FUNC(NULL)\n\tSME_STATE_EXIT_FUNC(NULL)\n"), std::string::npos);
    // Function bodies would follow the application's definition, so a source that ends with it
    // holds none.
    EXPECT_TRUE(source.ends_with("SME_APPLICATION_DEF(Door, \"Door\")\n\n"));
}

// The comparison with "NULL" is case-sensitive: "null" and "Null" are taken as ordinary function
// names, declared in the header in entry, exit order and given a body that returns 0.
TEST_F(AppFiles, NullInAnotherCaseIsAFunction) {
    ASSERT_TRUE(Create("Door", "null", "Null"));
    const std::string header = project.Read("Door.h"), source = project.Read("Door.cpp");
    EXPECT_NE(header.find("int null(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"
                          "int Null(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent);\n"),
              std::string::npos);
    EXPECT_NE(
        source.find("int Null(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)\n{\n\treturn 0;\n}\n"),
        std::string::npos);
}

// Comparing with the full generated header shows that neither a tail of the old text nor a second
// copy is left behind.
TEST_F(AppFiles, CreationOverwritesWhatTheFilesHold) {
    project.Write("Door.h", "old text that is much longer than nothing\n");
    ASSERT_TRUE(Create("Door", "NULL", "NULL"));
    EXPECT_EQ(project.Read("Door.h"), HeaderFileText("Door", "NULL", "NULL"));
}

// The files are replaced whole: a disk that fails the write leaves what they held.
TEST_F(AppFiles, AFailedWriteLeavesTheFilesAsTheyWere) {
    // These 9 bytes also set the size limit below, so the old text fits under it while the longer
    // generated text does not.
    const std::string old = "old text\n";
    project.Write("Door.h", old);
    project.Write("Events.h", old);
    {
        // The inner block bounds the limit's lifetime: both requests run under it, and it is gone
        // before the files are read back.
        const velmora::testing::FileSizeLimit limit(old.size());
        EXPECT_FALSE(Create("Door", "NULL", "NULL"));
        CreateServiceFile(sink, project.Path("Events.h"));
    }
    EXPECT_EQ(project.Read("Door.h"), old);
    EXPECT_EQ(project.Read("Events.h"), old);
    // A failed write is reported in the same words as a failed open. Door's header fails first and
    // the source gets no message of its own. The list file is reported by its full path.
    EXPECT_EQ(sink.messages,
              (std::vector{AppBox("Application Door's header file failed to open."),
                           AppBox("The file: " + project.Path("Events.h") + " could not be created.")}));
}

// The extension belongs to the guard, and dots become underscores: "my.events.h" gives
// MY_EVENTS_H. The name with "%s" and "%d" must come out unexpanded, which shows that it is not
// used as a format string.
TEST_F(AppFiles, EventIdFileGuardIsTheWholeNameInUpperCase) {
    EXPECT_EQ(EventIdGuard("my.events.h"), "MY_EVENTS_H");
    CreateServiceFile(sink, project.Path("%s%d.h"));
    const std::string text = project.Read("%s%d.h");
    EXPECT_NE(text.find("FILE:%s%d.h\n"), std::string::npos);
    EXPECT_NE(text.find("#ifndef %S%D_H\n"), std::string::npos);
}

// A successful check already claims the names: it creates both files empty and adds them to the
// project, source before header, as paths relative to the project folder. Filling them is left to
// CreateAppFiles.
TEST_F(AppFiles, CheckCreatesBothFilesEmptyAndAddsThemToTheProject) {
    ASSERT_TRUE(Check("Player"));
    EXPECT_EQ(project.Read("Player.h"), "");
    EXPECT_EQ(project.Read("Player.cpp"), "");
    EXPECT_EQ(project.added, (std::vector<std::string>{"./Player.cpp", "./Player.h"}));
    ASSERT_TRUE(Check("Door", 1));
    EXPECT_TRUE(project.Exists("Door.c"));
    EXPECT_TRUE(sink.messages.empty());
}

// A name can be taken in two ways, each with its own message: the project lists the file, or the
// file is on disk. Project entries are compared without regard to case and after resolving "..",
// so "sub/../Player.cpp" counts as Player.cpp.
TEST_F(AppFiles, CheckRefusesTakenNamesAndLeavesDiskAndProjectAlone) {
    struct Case {
        const char *name;
        // Runs on the case's own project before the request and sets up the one thing that makes
        // the name taken.
        std::function<void(FakeProject &)> arrange;
        std::optional<long> fileType;
        std::vector<RecordedMessage> messages; // with "<dir>" for the project folder
    };
    const std::vector<Case> cases = {
        {"project file in another case",
         [](FakeProject &p) { p.files = {p.Path("PLAYER.H")}; },
         {},
         {AppBox("A file with the name you specified already exists.")}},
        {"project source file",
         [](FakeProject &p) { p.files = {p.Path("sub/../Player.cpp")}; },
         {},
         {AppBox("A file with the name you specified already exists.")}},
        {"header on disk",
         [](FakeProject &p) { p.Write("Player.h", "x"); },
         {},
         {AppBox("The file: <dir>/Player.h already exists.")}},
        {"source on disk",
         [](FakeProject &p) { p.Write("Player.cpp", "x"); },
         {},
         {AppBox("The file: <dir>/Player.cpp already exists.")}},
        {"c source on disk",
         [](FakeProject &p) { p.Write("Player.c", "x"); },
         1,
         {AppBox("The file: <dir>/Player.c already exists.")}},
        // Looking into a pipe would wait for a writer for ever.
        {"header is a pipe",
         [](FakeProject &p) { ASSERT_EQ(::mkfifo(p.Path("Player.h").c_str(), 0600), 0); },
         {},
         {AppBox("The file: <dir>/Player.h already exists.")}},
    };
    // Every case gets a new project and sink; a file left by an earlier case would otherwise cause
    // the refusal that a later one expects from its own set-up.
    for (const Case &c : cases) {
        FakeProject fresh;
        RecordingSink messages;
        c.arrange(fresh);
        // Copied after the arranging, so entries the case itself put into the project do not count
        // as a change.
        const auto before = fresh.files;
        EXPECT_FALSE(CheckAddAppAtomic(fresh, messages, {fresh.name, "Player", "NULL", "NULL", c.fileType}))
            << c.name;
        std::vector<RecordedMessage> expected = c.messages;
        // The folder is known only once the case's project exists, so the table holds "<dir>",
        // whose 5 characters are replaced here.
        for (RecordedMessage &m : expected)
            if (const size_t at = m.text.find("<dir>"); at != std::string::npos)
                m.text.replace(at, 5, fresh.directory.string());
        EXPECT_EQ(messages.messages, expected) << c.name;
        EXPECT_TRUE(fresh.added.empty()) << c.name;
        EXPECT_EQ(fresh.files, before) << c.name;
    }
}

// The counterpart of the refusals: a listed file clashes only in the same folder, and a file on
// disk only if it is one of the two that would be created.
TEST_F(AppFiles, CheckLetsThroughNamesThatOnlyLookTaken) {
    project.files = {"/elsewhere/Player.h"}; // same name, another folder
    project.Write("Player.c", "x");          // not the source file while ".cpp" is selected
    EXPECT_TRUE(Check("Player", 0));
    EXPECT_TRUE(sink.messages.empty());
}

// Path separators, an empty name, a leading digit and a dot are all refused before a file is
// touched, by the check and by the creation alike.
TEST_F(AppFiles, NamesThatAreNoIdentifiersNameNoFile) {
    for (const char *name : {"../Escaped", "sub/App", "", "9Lives", "A.B"}) {
        // The sink is shared by the whole loop, and the comparison below expects exactly two
        // messages for a name: one from Check, one from Create.
        sink.messages.clear();
        EXPECT_FALSE(Check(name)) << name;
        EXPECT_FALSE(Create(name, "NULL", "NULL")) << name;
        const std::string text = "The application name \"" + std::string(name) + "\" is not a C identifier.";
        EXPECT_EQ(sink.messages, (std::vector{AppBox(text), AppBox(text)})) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(project.directory));
    // "../Escaped" would land beside the project folder, where the test for an empty folder cannot
    // see it.
    EXPECT_FALSE(std::filesystem::exists(project.directory.parent_path() / "Escaped.h"));
    EXPECT_TRUE(project.added.empty());
}

// The request names a project other than the one passed in. That is answered with false but no
// message, unlike the other refusals.
TEST_F(AppFiles, CheckWithoutTheProjectAnswersZeroSilently) {
    EXPECT_FALSE(CheckAddAppAtomic(project, sink, {"Other", "Player", "NULL", "NULL", {}}));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(project.Exists("Player.h"));
}

// The files exist before the project is asked to take them, so a refusal has to remove both again.
// Left on disk, they would make the next attempt fail with "already exists".
TEST_F(AppFiles, CheckRemovesTheNewFilesWhenTheProjectRefusesThem) {
    project.addingFails = true;
    EXPECT_FALSE(Check("Player"));
    EXPECT_FALSE(project.Exists("Player.h"));
    EXPECT_FALSE(project.Exists("Player.cpp"));
}

// With the folder gone no file can be opened. Both requests try the header first, so it is the
// header that each of them reports.
TEST_F(AppFiles, UnwritableFolderIsReportedAndAnswersZero) {
    std::filesystem::remove_all(project.directory);
    EXPECT_FALSE(Check("Player"));
    EXPECT_EQ(sink.messages, (std::vector{AppBox("Application Player's header file failed to open.")}));
    sink.messages.clear();
    EXPECT_FALSE(Create("Player", "NULL", "NULL"));
    EXPECT_EQ(sink.messages, (std::vector{AppBox("Application Player's header file failed to open.")}));
    std::filesystem::create_directory(project.directory); // for the fixture's clean-up
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
