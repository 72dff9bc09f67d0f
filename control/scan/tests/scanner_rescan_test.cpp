/*
 * Checks what rescanning a single file does to a state tree that is already built: which nodes
 * keep their identity, which are swept, and what is reported to the host. SetUp writes the fixture
 * files, scans them as one project and keeps a dump of the resulting tree. A test then overwrites
 * or deletes a file on disk and calls RescanFile with the node that stands for it, the project and
 * the path. Handles taken before the call are compared with those found afterwards, which tells a
 * kept node from a rebuilt one with the same label.
 */
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "scan_fixture.h"

namespace velmora::ramulo {
namespace {

std::string ReadFixture(const std::string &name) {
    // A fixture that can't be opened gives an empty string, not an error here; it shows up later,
    // when Replaced does not find its text.
    std::ifstream in(std::string(RAMULO_SCAN_FIXTURES) + "/demo/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first occurrence only. A missing `from` fails the test without ending it and returns
// the text as it was; the second check is needed because replace() throws when given npos.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The Light application and util.c, copied where the tests may change them.
class ScannerRescan : public ScanFixture {
  protected:
    void SetUp() override {
        ScanFixture::SetUp();
        lightSource = ReadFixture("Light.cpp");
        lightHeader = ReadFixture("Light.h");
        sourcePath = Write("Light.cpp", lightSource);
        headerPath = Write("Light.h", lightHeader);
        utilPath = Write("util.c", ReadFixture("util.c"));
        // The files must be on disk before this build, and `light` and `before` can only be taken
        // after it.
        ScanBuild({headerPath, sourcePath, utilPath});
        light = Child(project, "Light");
        ASSERT_NE(light, kNoNode);
        before = Dump();
    }
    // Depth-first search below `start`, which is not itself compared. The whole label must match,
    // so "Off" does not find "Off  (default)"; the default-state test relies on that.
    Node Find(Node start, std::string_view label) const {
        for (Node at = tree.FirstChild(start); at != kNoNode; at = tree.NextSibling(at)) {
            if (tree.Label(at) == label) return at;
            if (Node inner = Find(at, label); inner != kNoNode) return inner;
        }
        return kNoNode;
    }

    // The two source texts stay unmodified so that a test can derive its edited file from them;
    // `before` is the dump of the tree as first built.
    std::string lightSource, lightHeader, sourcePath, headerPath, utilPath, before;
    Node light = kNoNode;
};

TEST_F(ScannerRescan, UnchangedFileReusesEveryNode) {
    // Handles are taken before the rescan because an equal dump alone would also pass if the nodes
    // had been deleted and made again.
    Node dim = Find(light, "Dim");
    Node tick = Find(light, "EV_TICK");
    EXPECT_TRUE(scanner.RescanFile(light, project, sourcePath));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Find(light, "Dim"), dim);
    EXPECT_EQ(Find(light, "EV_TICK"), tick);
    EXPECT_TRUE(host.pane.empty());
}

TEST_F(ScannerRescan, AddedStateAndHandlerAppearAndRemovedOnesAreSwept) {
    std::string changed = Replaced(lightSource, "\tSME_STATE(Light,Bright,On,-1)\n",
                                   "\tSME_STATE(Light,Bright,On,-1)\n\tSME_STATE(Light,Blink,On,-1)\n");
    changed =
        Replaced(changed, "/*{{SME_STATE_RAMULO_SEPARATOR}}*/",
                 "/*{{SME_STATE_DEF(Light,Blink)*/\nSME_ON_EVENT(EV_SLOW,NULL,Dim)\n/*}}SME_STATE_DEF*/\n"
                 "/*{{SME_STATE_RAMULO_SEPARATOR}}*/");
    changed = Replaced(changed, "\tSME_ON_EVENT(EV_TICK,NULL,SME_INTERNAL_TRAN)\n", "");
    // A function's label holds its parameter list, so a changed signature counts as one function
    // removed and another added. The label drops the space after the comma: "int percent, int
    // step" is looked up as "int percent,int step".
    changed = Replaced(changed, "static int LightLevel(int percent)",
                       "static int LightLevel(int percent, int step)");
    Write("Light.cpp", changed);
    Node dim = Find(light, "Dim");
    EXPECT_TRUE(scanner.RescanFile(light, project, sourcePath));
    EXPECT_EQ(Find(light, "Dim"), dim) << "an unchanged state is the same node";
    EXPECT_EQ(Find(light, "EV_TICK"), kNoNode);
    EXPECT_EQ(Find(light, "LightLevel(int percent)"), kNoNode);
    EXPECT_NE(Find(light, "LightLevel(int percent,int step)"), kNoNode);
    EXPECT_NE(Find(light, "LightClamp(int level)"), kNoNode)
        << "the header's functions survive a rescan of the source";
    Node blink = Find(light, "Blink");
    ASSERT_NE(blink, kNoNode);
    EXPECT_EQ(tree.Parent(blink), Find(light, "On"));
    // The NULL action of the new handler still yields an action node, with nothing after
    // "Action:".
    EXPECT_EQ(DumpTree(tree, blink), "Blink  [state]\n"
                                     "  EV_SLOW  [handler]\n"
                                     "    Transit to:  Dim  [transition]\n"
                                     "    Action:    [action]\n");
    EXPECT_EQ(Dump().find(" seen]"), std::string::npos) << "no confirmation mark outlives the rescan";
}

TEST_F(ScannerRescan, ChangedDefaultRelabelsTheStates) {
    // The last argument names the default child, so this moves the default of Light from Off to
    // On. Both labels change with it, as the suffix is part of the label.
    Write("Light.cpp", Replaced(lightSource, "SME_STATE(Light,Light,SME_INVALID_STATE,Off)",
                                "SME_STATE(Light,Light,SME_INVALID_STATE,On)"));
    EXPECT_TRUE(scanner.RescanFile(light, project, sourcePath));
    Node on = Find(light, "On  (default)");
    ASSERT_NE(on, kNoNode);
    // On carries both flags: it is now its parent's default, and it has a default child of its
    // own, Bright.
    EXPECT_TRUE(tree.Is(on, NF_DEFAULT | NF_HAS_DEFAULT));
    EXPECT_NE(Find(on, "Bright  (default)"), kNoNode) << "the children come along under the new node";
    EXPECT_NE(Find(light, "Off"), kNoNode);
    EXPECT_EQ(Find(light, "Off  (default)"), kNoNode);
}

TEST_F(ScannerRescan, HeaderRescanSweepsOnlyTheHeaderNode) {
    Write("Light.h", Replaced(lightHeader, "static inline int LightClamp(int level)",
                              "static inline int LightCap(int level)"));
    EXPECT_TRUE(scanner.RescanFile(light, project, headerPath));
    EXPECT_EQ(Find(light, "LightClamp(int level)"), kNoNode);
    EXPECT_NE(Find(light, "LightCap(int level)"), kNoNode);
    // LightLevel and Dim come from Light.cpp, so a sweep for the header must leave them alone
    // although they belong to the same application.
    EXPECT_NE(Find(light, "LightLevel(int percent)"), kNoNode);
    EXPECT_NE(Find(light, "Dim"), kNoNode);
    EXPECT_EQ(records.FindApp(0, "Light")->headerPath, headerPath);
}

TEST_F(ScannerRescan, FileNodeRescanAddsAndSweepsFunctions) {
    Node util = Find(project, "util.c");
    std::string text = ReadFixture("util.c");
    Write("util.c", Replaced(text, "int scale(int values[8], int factor)", "int grow(int by)"));
    EXPECT_TRUE(scanner.RescanFile(util, project, utilPath));
    EXPECT_EQ(Find(project, "util.c"), util);
    EXPECT_EQ(DumpTree(tree, util), "util.c  [file]\n"
                                    "  add(int a,int b)  [function]\n"
                                    "  grow(int by)  [function]\n"
                                    "  log_line(const char *text)  [function]\n");
    // The file's record has to follow the tree: three functions shown, three tags, with none left
    // over from scale.
    EXPECT_EQ(records.FindFile(0, utilPath)->tags.size(), 3u);
}

TEST_F(ScannerRescan, BrokenApplicationFileRemovesTheApplication) {
    Write("Light.cpp", "int x;\n/*}}SME_STATE_TREE_DEF*/\n");
    EXPECT_FALSE(scanner.RescanFile(light, project, sourcePath));
    // The handle is stale after the removal, so it is only asked whether it is live and not used
    // to read the tree.
    EXPECT_FALSE(view.IsLive(light));
    EXPECT_EQ(host.pane, NameVector{"Light.cpp(Line 2):\terror: no header of the state tree definition, "
                                    "although the tail is found."});
    EXPECT_NE(Find(project, "util.c"), kNoNode);
}

TEST_F(ScannerRescan, DeclarationTailOnlyHasItsOwnMessage) {
    Write("Light.h", "\n\n/*}}SME_STATE_DECLARE*/\n");
    EXPECT_FALSE(scanner.RescanFile(light, project, headerPath));
    EXPECT_EQ(
        host.pane,
        NameVector{
            "Light.h(Line 3):\terror: no header of the state declaration, although the tail is found."});
}

// Returns false like the broken file above, but here the application stays: a file that can't be
// read leaves both the tree and its record's four tags untouched.
TEST_F(ScannerRescan, UnreadableFileChangesNothing) {
    std::filesystem::remove(sourcePath);
    EXPECT_FALSE(scanner.RescanFile(light, project, sourcePath));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(records.FindFile(0, sourcePath)->tags.size(), 4u);
}

TEST_F(ScannerRescan, DuplicateHandlerInOneBlockIsShownAndReadingGoesOn) {
    Write("Light.cpp",
          Replaced(lightSource, "\tSME_ON_EVENT(EV_TICK,NULL,SME_INTERNAL_TRAN)\n",
                   "\tSME_ON_EVENT(EV_TICK,NULL,SME_INTERNAL_TRAN)\n\tSME_ON_EVENT(EV_TICK,OnSwitch,Off)\n"));
    // A duplicate is a warning, so the rescan still succeeds. The handler ends up with the target
    // of the second line, Off, instead of the internal transition of the first.
    EXPECT_TRUE(scanner.RescanFile(light, project, sourcePath));
    EXPECT_EQ(host.errorBoxes, NameVector{"warning: Error!\nThe duplicate name already exists."});
    Node tick = Find(light, "EV_TICK");
    ASSERT_NE(tick, kNoNode);
    EXPECT_EQ(tree.HandlerTarget(tick), "Off") << "the later line's children win";
}

TEST_F(ScannerRescan, FileThatGainsSectionsBecomesAnApplication) {
    Node util = Find(project, "util.c");
    Write("util.c", "/*{{SME_STATE_DEF(Tool,Tool)*/\n/*}}SME_STATE_DEF*/\n"
                    "/*{{SME_STATE_TREE_DEF(Tool)*/\nSME_STATE(Tool,Tool,SME_INVALID_STATE,-1)\n/"
                    "*}}SME_STATE_TREE_DEF*/\n"
                    "int add(int a, int b)\n{\n}\n");
    EXPECT_TRUE(scanner.RescanFile(util, project, utilPath));
    // The file node does not turn into the application; it goes away, and a new application node
    // appears under the project with util.c as its source.
    EXPECT_FALSE(view.IsLive(util));
    Node tool = Child(project, "Tool");
    ASSERT_NE(tool, kNoNode);
    // The root state bears the application's name and gets no state node of its own in this dump.
    EXPECT_EQ(DumpTree(tree, tool), "Tool  [application]\n"
                                    "  util.c  [app-source]\n"
                                    "    add(int a,int b)  [function]\n");
    EXPECT_EQ(Dump().find(" seen]"), std::string::npos);
}

TEST_F(ScannerRescan, EventIdFileIsKeptUnlessTheRescannedFileWasIt) {
    std::string events = Write("Events.h", ReadFixture("Events.h"));
    // The host's list for this path must be set before the choice is made; the ids expected
    // further down are the ones given here.
    host.eventIdLists[events] = {"EV_A"};
    records.projects[0].files.push_front(SourceFileRecord{events, {}});
    scanner.ScanFileBuild(0, project, records.projects[0].files.front());
    scanner.ChooseEventIdFile(false);
    // Stops the test if the file was not chosen, since the checks below would then prove nothing
    // about keeping or dropping it.
    ASSERT_EQ(records.eventIdFilePath, events);
    // Another file without markers keeps the choice.
    EXPECT_TRUE(scanner.RescanFile(Find(project, "util.c"), project, utilPath));
    EXPECT_EQ(records.eventIdFilePath, events);
    EXPECT_EQ(records.eventIds, NameVector{"EV_A"});
    // The file itself, without its markers now, gives the choice up.
    Write("Events.h", "enum { EV_A };\n");
    EXPECT_TRUE(scanner.RescanFile(Find(project, "Events.h"), project, events));
    EXPECT_EQ(records.eventIdFilePath, "");
    // EV_A is still in the file's text, so the ids are emptied because the markers are gone and
    // not because the name is.
    EXPECT_TRUE(records.eventIds.empty());
}

} // namespace
} // namespace velmora::ramulo
