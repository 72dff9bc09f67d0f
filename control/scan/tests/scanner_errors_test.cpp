/*
 * Feeds the scanner broken, odd or very large input and checks that the damage stays within the
 * file concerned. Where a good file is scanned along with bad ones, its tree must come out exactly
 * as kGoodDump. Later tests keep the node of an application and call RescanFile on it, which
 * returns true and leaves the node alive when the file can be read, and returns false and removes
 * the application when it cannot. Messages are compared in full and in order, so an additional
 * line in the pane fails a test as well.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "scan_fixture.h"

namespace velmora::ramulo {
namespace {

// The smallest complete application with one state: each SME_STATE row has its own SME_STATE_DEF
// block with the same pair of names. A row without such a block is an error, as one of the cases
// below shows.
constexpr const char *kGood = "/*{{SME_STATE_DEF(Good,Good)*/\n/*}}SME_STATE_DEF*/\n"
                              "/*{{SME_STATE_DEF(Good,Idle)*/\n/*}}SME_STATE_DEF*/\n"
                              "/*{{SME_STATE_TREE_DEF(Good)*/\n"
                              "SME_STATE(Good,Good,SME_INVALID_STATE,-1)\n"
                              "SME_STATE(Good,Idle,0,-1)\n"
                              "/*}}SME_STATE_TREE_DEF*/\n";

constexpr const char *kGoodDump = "Demo application(s)  [project]\n"
                                  "  Good  [application]\n"
                                  "    Idle  [state]\n"
                                  "    Good.c  [app-source]\n"
                                  "  Non application(s)  [folder]\n";

using ScannerErrors = ScanFixture;

// Each broken file is scanned after a good one: the pane gets exactly these lines, the broken
// application is gone and the good one stays as it was.
TEST_F(ScannerErrors, BrokenFilesAreReportedAndTheirApplicationDropped) {
    struct Case {
        const char *name;
        const char *file;
        const char *text;
        std::vector<std::string> pane; // "@" stands for the broken file's full path
    } cases[] = {
        {"illegal row, parent only on a later line",
         "Bad.c",
         "/*{{SME_STATE_DEF(Bad,Bad)*/\n/*}}SME_STATE_DEF*/\n"
         "/*{{SME_STATE_TREE_DEF(Bad)*/\n"
         "SME_STATE(Bad,Bad,SME_INVALID_STATE,-1)\n"
         "SME_STATE(Bad,Inner,Outer,-1)\n"
         "SME_STATE(Bad,Outer,0,-1)\n"
         "/*}}SME_STATE_TREE_DEF*/\n",
         {"Fail in building a state tree", "Bad.c(Line 5):\terror: illegal syntax"}},
        {"tail without a header",
         "Bad.c",
         "int x;\n\n/*}}SME_STATE_TREE_DEF*/\n",
         {"Fail in building a state tree", "Bad.c(Line 3):\terror: illegal syntax"}},
        {"declaration tail without a header",
         "Bad.h",
         "/*}}SME_STATE_DECLARE*/\n",
         {"Fail in building a state tree", "Bad.h(Line 1):\terror: illegal syntax"}},
        {"missing definition block",
         "Bad.c",
         "/*{{SME_STATE_DEF(Bad,Bad)*/\n/*}}SME_STATE_DEF*/\n"
         "/*{{SME_STATE_TREE_DEF(Bad)*/\n"
         "SME_STATE(Bad,Bad,SME_INVALID_STATE,-1)\n"
         "SME_STATE(Bad,Idle,0,-1)\n"
         "/*}}SME_STATE_TREE_DEF*/\n",
         {"@:\terror: unexpected composition in macro /*{{SME_STATE_DEF(Bad,Idle)*/",
          "Fail in building a state tree"}},
        {"definition block without its tail",
         "Bad.c",
         "/*{{SME_STATE_TREE_DEF(Bad)*/\n"
         "SME_STATE(Bad,Bad,SME_INVALID_STATE,-1)\n"
         "/*}}SME_STATE_TREE_DEF*/\n"
         "/*{{SME_STATE_DEF(Bad,Bad)*/\nSME_STATE_ENTRY_FUNC(NULL)\n",
         {"@:\terror: unexpected composition in macro /*}}SME_STATE_DEF*/", "Fail in building a state tree"}},
        {"illegal line in a definition block",
         "Bad.c",
         "/*{{SME_STATE_DEF(Bad,Bad)*/\nSME_STATE_ENTRY_FUNC(two words)\n/*}}SME_STATE_DEF*/\n"
         "/*{{SME_STATE_TREE_DEF(Bad)*/\n"
         "SME_STATE(Bad,Bad,SME_INVALID_STATE,-1)\n"
         "/*}}SME_STATE_TREE_DEF*/\n",
         {"Fail in building a state tree", "Bad.c(Line 2):\terror: illegal syntax"}},
        {"event line with one comma",
         "Bad.c",
         "/*{{SME_STATE_DEF(Bad,Bad)*/\n\nSME_ON_EVENT(EV_GO,Idle)\n/*}}SME_STATE_DEF*/\n"
         "/*{{SME_STATE_TREE_DEF(Bad)*/\n"
         "SME_STATE(Bad,Bad,SME_INVALID_STATE,-1)\n"
         "/*}}SME_STATE_TREE_DEF*/\n",
         {"Fail in building a state tree", "Bad.c(Line 3):\terror: illegal syntax"}},
        {"section open at the end of the file",
         "Bad.h",
         "/*{{SME_STATE_DECLARE(Bad)*/\nSME_STATE_DECLARE(Bad)\nSME_MAX_STATE(Bad)\n",
         {"Bad.h(Line 4):\terror: illegal syntax"}},
        {"declaration header with a blank in the name",
         "Bad.h",
         "\n/*{{SME_STATE_DECLARE(Bad App)*/\n",
         {"Fail in building a state tree", "Bad.h(Line 2):\terror: illegal syntax"}},
        {"declaration header with text after its comment",
         "Bad.h",
         "/*{{SME_STATE_DECLARE(Bad)*/ x\n",
         {"Fail in building a state tree", "Bad.h(Line 1):\terror: illegal syntax"}},
        {"foreign line in the declarations",
         "Bad.h",
         "/*{{SME_STATE_DECLARE(Bad)*/\nint x;\n/*}}SME_STATE_DECLARE*/\n",
         {"Fail in building a state tree", "Bad.h(Line 2):\terror: illegal syntax"}},
        {"row with three fields",
         "Bad.c",
         "/*{{SME_STATE_TREE_DEF(Bad)*/\nSME_STATE(Bad,Bad,SME_INVALID_STATE)\n/*}}SME_STATE_TREE_DEF*/\n",
         {"Fail in building a state tree", "Bad.c(Line 2):\terror: illegal syntax"}},
    };
    for (const Case &c : cases) {
        // Names the case in any failure below, as all cases share the same checks.
        SCOPED_TRACE(c.name);
        tree.DeleteAll();
        // The framework has already run SetUp once, so the tree is emptied before this second
        // call, which also renews the project node. The folder already exists, which
        // create_directories accepts.
        SetUp();
        // SetUp has just added a project record as well. The records are freed after it and one
        // "Demo" entry is put back, so that ScanBuild finds a single, empty project at index 0.
        records.FreeRecords();
        records.projects.push_back(ProjectRecord{"Demo", {}});
        // Neither SetUp nor FreeRecords touches the host, so messages of the previous case would
        // otherwise remain.
        host.pane.clear();
        std::string good = Write("Good.c", kGood);
        std::string bad = Write(c.file, c.text);
        ScanBuild({good, bad});
        std::vector<std::string> expected;
        for (std::string line : c.pane) {
            // The full path contains the temporary folder and is known only at run time: "@:"
            // followed by the message becomes the path, ":" and the message.
            if (line.starts_with("@")) line = bad + line.substr(1);
            expected.push_back(line);
        }
        // Expectations that do not stop the test let the remaining cases run after one has failed.
        EXPECT_EQ(host.pane, expected);
        EXPECT_EQ(Dump(), kGoodDump);
        std::filesystem::remove(bad);
    }
}

// A project may name anything: a device, a pipe that nobody writes to or a huge file is
// reported as a file that cannot be opened, without reading it, and the scan goes on.
TEST_F(ScannerErrors, DevicesPipesAndHugeFilesAreNotRead) {
    const std::string pipe = (dir / "Pipe.c").string();
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a scanner
    // that simply opened it would hang. /dev/zero would deliver bytes without end.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = Write("Huge.c", "");
    // 65 << 20 is 68157440 bytes, or 65 MiB. The file is regular and can be opened, so its size
    // alone is the reason to refuse it.
    std::filesystem::resize_file(huge, std::uintmax_t{65} << 20); // sparse: no disk used
    const std::string good = Write("Good.c", kGood);
    // The good file comes third, after two refused ones and before another.
    ScanBuild({"/dev/zero", pipe, good, huge});
    std::vector<std::string> expected;
    // Same order as the scan, without the good file, which adds no message.
    for (const std::string &file : std::vector<std::string>{"/dev/zero", pipe, huge}) {
        expected.push_back("Failure in create tag db: open a file");
        expected.push_back(file + "\t\terror: unexpected failure to open this file");
    }
    EXPECT_EQ(host.pane, expected);
    EXPECT_EQ(Dump(), kGoodDump);
}

// Both blocks carry the same pair of names, and the search for a state's block ends at the first
// match. The second is neither merged nor reported.
TEST_F(ScannerErrors, DuplicateStateBlocksReadTheFirstOne) {
    std::string path = Write(
        "Dup.c",
        "/*{{SME_STATE_DEF(Dup,Dup)*/\nSME_STATE_ENTRY_FUNC(First)\n/*}}SME_STATE_DEF*/\n"
        "/*{{SME_STATE_DEF(Dup,Dup)*/\nSME_STATE_ENTRY_FUNC(Second)\n/*}}SME_STATE_DEF*/\n"
        "/*{{SME_STATE_TREE_DEF(Dup)*/\nSME_STATE(Dup,Dup,SME_INVALID_STATE,-1)\n/*}}SME_STATE_TREE_DEF*/\n");
    ScanBuild({path});
    // The source gives only the name First; the parameter list that begins at "(" is added when
    // the row's label is made.
    EXPECT_NE(Dump().find("Entry: First("), std::string::npos);
    EXPECT_EQ(Dump().find("Second"), std::string::npos);
}

// Inputs that must neither crash the scanner nor leave an undefined node.
TEST_F(ScannerErrors, TreeDefinitionHeaderFollowedDirectlyByItsTail) {
    std::string path =
        Write("Hollow.c", "/*{{SME_STATE_TREE_DEF(Hollow)*/\n/*}}SME_STATE_TREE_DEF*/\nint f(int a) {\n}\n");
    ScanBuild({path});
    // Without any SME_STATE row there is no application node, so the file is listed like an
    // ordinary source, and the function after the tail is still found.
    EXPECT_EQ(Dump(), "Demo application(s)  [project]\n"
                      "  Non application(s)  [folder]\n"
                      "    Hollow.c  [file]\n"
                      "      f(int a)  [function]\n");
    EXPECT_TRUE(host.pane.empty());
    // The application record is made all the same and keeps the path, so a record may exist
    // without a node in the tree.
    ASSERT_TRUE(records.FindApp(0, "Hollow"));
    EXPECT_EQ(records.FindApp(0, "Hollow")->sourcePath, path);
}

// A declaration section alone is enough to create the application node, here without a state below
// it.
TEST_F(ScannerErrors, HeaderOfAnApplicationWhoseTreeWasNeverRead) {
    std::string path = Write(
        "Lonely.h", "/*{{SME_STATE_DECLARE(Lonely)*/\nSME_STATE_DECLARE(Lonely)\nSME_MAX_STATE(Lonely)\n"
                    "/*}}SME_STATE_DECLARE*/\nstatic int clamp(int v) { return v; }\n");
    ScanBuild({path});
    EXPECT_EQ(Dump(), "Demo application(s)  [project]\n"
                      "  Lonely  [application]\n"
                      "    Lonely.h  [app-header]\n"
                      "      clamp(int v)  [function]\n"
                      "  Non application(s)  [folder]\n");
    Node lonely = Child(project, "Lonely");
    // A rescan of the same file succeeds and replaces its rows instead of adding to them: the dump
    // is the same as before.
    EXPECT_TRUE(scanner.RescanFile(lonely, project, path));
    EXPECT_EQ(Dump(), "Demo application(s)  [project]\n"
                      "  Lonely  [application]\n"
                      "    Lonely.h  [app-header]\n"
                      "      clamp(int v)  [function]\n"
                      "  Non application(s)  [folder]\n");
}

TEST_F(ScannerErrors, LinesOfAnyLengthAndBytes) {
    std::string noise;
    // 7919 is odd, so every run of 256 bytes holds each byte value once, including zero and "\n";
    // the noise therefore breaks into lines of at most 255 bytes. The largest product, 199999 *
    // 7919, still fits a 32-bit int.
    for (int i = 0; i < 200000; ++i)
        noise += static_cast<char>((i * 7919) % 256);
    std::string longName(400, 'A');
    // The zero byte is added as a string of length 1, because a literal would be cut off at it.
    // The valid sections stand between two blocks of noise, so the scanner must find them after
    // the first and finish cleanly through the second.
    std::string text = noise + "\n" + std::string(1, '\0') + "{{}}((\"'\n" + "/*{{SME_STATE_DEF(" + longName +
                       "," + longName +
                       ")*/\n/*}}SME_STATE_DEF*/\n"
                       "/*{{SME_STATE_TREE_DEF(" +
                       longName + ")*/\nSME_STATE(" + longName + "," + longName +
                       ",SME_INVALID_STATE,-1)\n/*}}SME_STATE_TREE_DEF*/\n" + noise;
    std::string path = Write("Noise.c", text);
    ScanBuild({path});
    Node app = tree.FirstChildOfKind(project, NF_APPLICATION);
    ASSERT_NE(app, kNoNode);
    // All 400 characters of the name must arrive in the view, so no fixed buffer may shorten it.
    EXPECT_EQ(view.Label(app), longName);
    EXPECT_TRUE(scanner.RescanFile(app, project, path));
    EXPECT_TRUE(view.IsLive(app));
}

TEST_F(ScannerErrors, DeeplyNestedStatesAreBuiltAndDropped) {
    // Each state is the only child of the one before, so building or deleting the tree with one
    // call per level would need 10000 nested calls.
    const int depth = 10000;
    std::string blocks = "/*{{SME_STATE_DEF(Deep,Deep)*/\n/*}}SME_STATE_DEF*/\n";
    // S0 is written outside the loop because its parent is "0"; from S1 on, each row names the
    // state before it, so a parent is always an earlier row.
    std::string rows = "SME_STATE(Deep,Deep,SME_INVALID_STATE,-1)\nSME_STATE(Deep,S0,0,-1)\n";
    blocks += "/*{{SME_STATE_DEF(Deep,S0)*/\n/*}}SME_STATE_DEF*/\n";
    for (int i = 1; i < depth; ++i) {
        std::string name = "S" + std::to_string(i);
        rows += "SME_STATE(Deep," + name + ",S" + std::to_string(i - 1) + ",-1)\n";
        blocks += "/*{{SME_STATE_DEF(Deep," + name + ")*/\n/*}}SME_STATE_DEF*/\n";
    }
    std::string good = blocks + "/*{{SME_STATE_TREE_DEF(Deep)*/\n" + rows + "/*}}SME_STATE_TREE_DEF*/\n";
    std::string path = Write("Deep.c", good);
    ScanBuild({path});
    Node app = Child(project, "Deep");
    ASSERT_NE(app, kNoNode);
    // S0 to S9999 are 10000 states, and the application itself is counted too, which gives 10001.
    EXPECT_EQ(tree.CountStates(app), depth + 1);
    // The same file with a broken last row: the whole chain goes.
    Write("Deep.c", blocks + "/*{{SME_STATE_TREE_DEF(Deep)*/\n" + rows + "SME_STATE(Deep)\n");
    // The broken row comes after 10001 good ones, and still nothing of the application may remain;
    // the node held in app is dead from here on.
    EXPECT_FALSE(scanner.RescanFile(app, project, path));
    EXPECT_FALSE(view.IsLive(app));
    // The three nodes left are those made by SetUp: the solution, the project and the folder for
    // other files.
    EXPECT_EQ(view.size(), 3u);
}

} // namespace
} // namespace velmora::ramulo
