/*
 * Scans well-formed and harmless input through ScanFixture and checks what a full build leaves
 * behind. Each test passes paths to ScanBuild, which scans them in the given order and then
 * chooses the event identifier file. The outcome is read from three places: the dumped tree, the
 * file and application records, and the messages in the host's pane. Because tags and application
 * records are added at the front, back() is the oldest entry and front() the newest.
 */
#include <unistd.h>

#include "scan_fixture.h"

namespace velmora::ramulo {
namespace {

// These paths lead to the fixture folder named by the build macro and not to the temporary folder,
// so TearDown leaves the files alone.
std::string Fixture(const std::string &name) {
    return std::string(RAMULO_SCAN_FIXTURES) + "/demo/" + name;
}

using ScannerBuild = ScanFixture;

TEST_F(ScannerBuild, DemoProjectGivesTheExpectedTree) {
    // The fake host looks its answer up by path, so the key must be spelled exactly like the path
    // given to ScanBuild.
    host.eventIdLists[Fixture("Events.h")] = {"EV_SWITCH", "EV_TICK"};
    ScanBuild({Fixture("Light.h"), Fixture("Light.cpp"), Fixture("Door.c"), Fixture("Door.h"),
               Fixture("util.c"), Fixture("helper.cpp"), Fixture("Events.h"), Fixture("Partial.h")});
    // The rows do not follow the scan order: Light is scanned first, yet Door stands above it, and
    // the functions under a file are sorted too. A file with state sections goes under its
    // application, the others under the folder at the end. A state's Entry and Exit rows come
    // before its handlers, and those before its child states. Functions used as actions or entry
    // functions appear in the state rows and not again below their source file.
    EXPECT_EQ(Dump(),
              "Demo application(s)  [project]\n"
              "  Door  [application has-default]\n"
              "    Entry:   [entry-exit]\n"
              "    Exit:   [entry-exit]\n"
              "    EV_ALARM  [handler]\n"
              "      Internal Transition  [transition]\n"
              "      Action:  DoorBeep(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)  [action]\n"
              "    Closed  (default)  [state default has-default]\n"
              "      Entry:   [entry-exit]\n"
              "      Exit:   [entry-exit]\n"
              "      EV_PUSH  [handler]\n"
              "        Transit to:  Open  [transition]\n"
              "        Action:    [action]\n"
              "      Locked  (default)  [state default has-default]\n"
              "        Entry:   [entry-exit]\n"
              "        Exit:   [entry-exit]\n"
              "        Bolted  (default)  [state default]\n"
              "          Entry:   [entry-exit]\n"
              "          Exit:   [entry-exit]\n"
              "          EV_TURN  [handler]\n"
              "            Transit to:  Closed  [transition]\n"
              "            Action:    [action]\n"
              "    Open  [state]\n"
              "      Entry:   [entry-exit]\n"
              "      Exit:   [entry-exit]\n"
              "    Door.c  [app-source]\n"
              "      DoorLog(const char *text,int code)  [function]\n"
              "    Door.h  [app-header]\n"
              "  Light  [application has-default]\n"
              "    Entry: LightEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)  [entry-exit]\n"
              "    Exit:   [entry-exit]\n"
              "    EV_RESET  [handler]\n"
              "      Transit to:  Off  [transition]\n"
              "      Action:    [action]\n"
              "    Off  (default)  [state default]\n"
              "      Entry:   [entry-exit]\n"
              "      Exit:   [entry-exit]\n"
              "      EV_SWITCH  [handler]\n"
              "        Transit to:  On  [transition]\n"
              "        Action:  OnSwitch(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)  [action]\n"
              "    On  [state has-default]\n"
              "      Entry:   [entry-exit]\n"
              "      Exit:   [entry-exit]\n"
              "      EV_SWITCH  [handler]\n"
              "        Transit to:  Off  [transition]\n"
              "        Action:  OnSwitch(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)  [action]\n"
              "      EV_TICK  [handler]\n"
              "        Internal Transition  [transition]\n"
              "        Action:    [action]\n"
              "      Dim  [state]\n"
              "        Entry:   [entry-exit]\n"
              "        Exit:   [entry-exit]\n"
              "        EV_UP  [handler]\n"
              "          Transit to:  Bright  [transition]\n"
              "          Action:    [action]\n"
              "      Bright  (default)  [state default]\n"
              "        Entry: BrightEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)  [entry-exit]\n"
              "        Exit:   [entry-exit]\n"
              "    Light.cpp  [app-source]\n"
              "      LightLevel(int percent)  [function]\n"
              "    Light.h  [app-header]\n"
              "      LightClamp(int level)  [function]\n"
              "  Non application(s)  [folder]\n"
              "    Events.h  [file]\n"
              "    helper.cpp  [file]\n"
              "      CQueue::Count()const  [function]\n"
              "      CQueue::Push(int value)  [function]\n"
              "      twice(int x)  [function]\n"
              "    Partial.h  [file]\n"
              "    util.c  [file]\n"
              "      add(int a,int b)  [function]\n"
              "      log_line(const char *text)  [function]\n"
              "      scale(int values[],int factor)  [function]\n");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // pane.
    EXPECT_TRUE(host.pane.empty()) << host.pane.front();
    EXPECT_TRUE(view.IsExpanded(project));

    // Records: both files of each application, the tag database, the event identifier file
    // (the one with both markers).
    const AppRecord *light = records.FindApp(0, "Light");
    // Stops the test here on a null result, since the next lines dereference the pointer.
    ASSERT_TRUE(light);
    EXPECT_EQ(light->headerPath, Fixture("Light.h"));
    EXPECT_EQ(light->sourcePath, Fixture("Light.cpp"));
    EXPECT_EQ(records.apps[0].front().name, "Door") << "a new record goes to the front";
    const SourceFileRecord *util = records.FindFile(0, Fixture("util.c"));
    ASSERT_TRUE(util);
    ASSERT_EQ(util->tags.size(), 3u);
    // The last tag is the first function of the file; its signature holds types only, while the
    // tree row for it shows "add(int a,int b)".
    EXPECT_EQ(util->tags.back().signature, "add(int,int)");
    EXPECT_EQ(util->tags.back().line, 18u) << "the line of the body's opening brace";
    const SourceFileRecord *lightSource = records.FindFile(0, Fixture("Light.cpp"));
    ASSERT_TRUE(lightSource);
    // The dump lists just LightLevel under Light.cpp, so the tree leaves out three of these four
    // tags.
    EXPECT_EQ(lightSource->tags.size(), 4u) << "state functions stay in the tag database";
    EXPECT_EQ(records.eventIdFilePath, Fixture("Events.h"));
    EXPECT_EQ(records.eventIds, (NameVector{"EV_SWITCH", "EV_TICK"}));
    // The host is asked once, for the chosen file; Partial.h, which was scanned as well, causes no
    // request.
    EXPECT_EQ(host.eventIdRequests, NameVector{Fixture("Events.h")});
}

TEST_F(ScannerBuild, FileWithOnlyTheOpeningMarkerIsNoEventIdFile) {
    // Old values are set first, so the test proves that a search without a result clears both the
    // path and the identifiers and does not keep the previous choice.
    records.eventIdFilePath = "old";
    records.eventIds = {"OLD"};
    ScanBuild({Fixture("Partial.h"), Fixture("util.c")});
    EXPECT_EQ(records.eventIdFilePath, "");
    EXPECT_TRUE(records.eventIds.empty());
}

// An empty file is a valid source: it gets a row without functions and no message. A file without
// state sections still has its functions listed.
TEST_F(ScannerBuild, EmptyAndSectionlessFilesGoUnderNonApplications) {
    std::string empty = Write("empty.c", "");
    std::string plain = Write("plain.cpp", "int f(int a)\n{\n}\n");
    ScanBuild({empty, plain});
    EXPECT_EQ(Dump(), "Demo application(s)  [project]\n"
                      "  Non application(s)  [folder]\n"
                      "    empty.c  [file]\n"
                      "    plain.cpp  [file]\n"
                      "      f(int a)  [function]\n");
}

TEST_F(ScannerBuild, UnreadableFileIsReportedAndDropped) {
    std::string good = Write("good.c", "int g(void)\n{\n}\n");
    std::string missing = (dir / "missing.c").string();
    // The good file stands between two that cannot be opened, the second of them a folder, so the
    // test also shows that a failure does not end the loop. Each failure writes two lines to the
    // pane, in scan order.
    ScanBuild({missing, good, dir.string()});
    EXPECT_EQ(host.pane, (NameVector{"Failure in create tag db: open a file",
                                     missing + "\t\terror: unexpected failure to open this file",
                                     "Failure in create tag db: open a file",
                                     dir.string() + "\t\terror: unexpected failure to open this file"}));
    // Only the good file keeps its record. The check must stop the test on failure, because
    // front() on an empty container is undefined.
    ASSERT_EQ(records.projects[0].files.size(), 1u);
    EXPECT_EQ(records.projects[0].files.front().path, good);
    EXPECT_NE(Dump().find("good.c"), std::string::npos);
}

TEST_F(ScannerBuild, ContinuedLinesReachTheParserJoined) {
    std::string path = Write("macro.c", "#define MAKE(name) \\\n"
                                        "  int name(void) \\\n"
                                        "  { return 0; }\n"
                                        "int after(int x) {\n}\n");
    ScanBuild({path});
    const SourceFileRecord *file = records.FindFile(0, path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tags.size(), 1u) << "the joined macro starts with # and gives no tag";
    EXPECT_EQ(file->tags.front().signature, "after(int)");
    EXPECT_EQ(file->tags.front().line, 4u);
}

TEST_F(ScannerBuild, WithoutAnAnsweringHostLinesAreCountedAndNotJoined) {
    // With the classifier disconnected the host gives no fresh answer, and whatever the slot below
    // holds must be ignored.
    host.classifierConnected = false;
    host.lastContinues = 1; // a stale answer slot must not make every line a continuation
    std::string path = Write("plain.c", "\nint f(int a)\n{\n}\n");
    ScanBuild({path});
    const SourceFileRecord *file = records.FindFile(0, path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tags.size(), 1u);
    EXPECT_EQ(file->tags.front().line, 3u);
}

// The first row names Idle as default before Idle exists, so the mark can only be set once the
// second row is read. Parent "0" puts Idle directly under the application, and Run names Idle as
// its parent and so lands inside it. "-1" means no default child, and blanks around the fields are
// accepted.
TEST_F(ScannerBuild, DefaultMarksAndParentsFromTheTreeRows) {
    // Idle named as default before its own row; a parent must be "0" or an earlier row.
    std::string path = Write(
        "App.c",
        "/*{{SME_STATE_DEF(App,App)*/\n/*}}SME_STATE_DEF*/\n"
        "/*{{SME_STATE_DEF(App,Idle)*/\nSME_ON_EVENT(EV_GO,NULL,SME_INTERNAL_TRAN)\n/*}}SME_STATE_DEF*/\n"
        "/*{{SME_STATE_DEF(App,Run)*/\n/*}}SME_STATE_DEF*/\n"
        "/*{{SME_STATE_TREE_DEF(App)*/\n"
        "SME_STATE(App,App,SME_INVALID_STATE,Idle)\n"
        "SME_STATE( App , Idle , 0 , -1 )\n"
        "SME_STATE(App,Run,Idle,-1)\n"
        "/*}}SME_STATE_TREE_DEF*/\n");
    // The definition blocks name no entry or exit function, so there are no Entry and Exit rows.
    // The folder for other files stays even when it is empty.
    ScanBuild({path});
    EXPECT_EQ(Dump(), "Demo application(s)  [project]\n"
                      "  App  [application has-default]\n"
                      "    Idle  (default)  [state default]\n"
                      "      EV_GO  [handler]\n"
                      "        Internal Transition  [transition]\n"
                      "        Action:    [action]\n"
                      "      Run  [state]\n"
                      "    App.c  [app-source]\n"
                      "  Non application(s)  [folder]\n");
}

} // namespace
} // namespace velmora::ramulo
