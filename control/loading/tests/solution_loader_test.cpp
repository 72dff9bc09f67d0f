/*
 * Runs a SolutionLoader against a small solution written to a temporary directory and checks the
 * tree, the records and the host commands that result. The fixture joins the loader to a StateTree
 * over an in-memory view, a fake host that answers its queries, and fake timers that the tests
 * advance by hand. Tests edit a file or send a notification, then compare node handles to tell an
 * update in place from a rebuild, and count File.SaveAll commands to tell whether a full refresh
 * was started. The last test calls back into the loader in the middle of a scan.
 */
#include "ramulo/loading/solution_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "ramulo/model/node_labels.h"
#include "ramulo/model/tree_dump.h"
#include "vui/memory_tree_view.h"
#include "vtesting/fake_host.h"
#include "vtesting/fake_timers.h"

namespace velmora::ramulo {
namespace {

// A fixture that cannot be opened comes back as empty text, so a wrong fixture path shows up in
// later expectations and not here. Binary mode keeps the line endings as they are on disk.
std::string ReadFixture(const std::string &name) {
    std::ifstream in(std::string(RAMULO_SCAN_FIXTURES) + "/demo/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A solution "Demo" of two projects on disk: Demo (the Light application, util.c and the event
// identifier file) and Tools (one plain file).
class SolutionLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests running in parallel processes out
        // of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("ramulo-load-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        lightHeader = Write("Light.h", ReadFixture("Light.h"));
        lightSource = Write("Light.cpp", ReadFixture("Light.cpp"));
        util = Write("util.c", ReadFixture("util.c"));
        events = Write("Events.h", ReadFixture("Events.h"));
        tool = Write("tool.c", "int tool(int x)\n{\n}\n");
        // Tools precedes Demo here while the tree shows Demo first, so host order and tree order
        // can be told apart. In the records, index 0 is Tools and index 1 is Demo.
        host.projects = NameVector{"Tools", "Demo"};
        host.projectFiles["Demo"] = {lightHeader, lightSource, util, events};
        host.projectFiles["Tools"] = {tool};
        host.eventIdLists[events] = {"EV_SWITCH", "EV_TICK"};
        // The host is passed twice because it fills two of the constructor's roles. The hooks
        // capture the fixture, so the loader must not outlive it.
        loader = std::make_unique<SolutionLoader>(
            tree, records, host, host, refreshTimers,
            SolutionLoader::Hooks{[this] { ++withdrawn; }, [this] { ++chartsClosed; }});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces a file that already exists, which is how tests edit a source. The temporary stream
    // closes at the end of its statement, so the text is on disk before the loader reads it.
    std::string Write(const std::string &name, const std::string &text) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Depth-first search in display order that returns the first match below start. The label of
    // start itself is not compared, so a search from the root cannot find the solution node.
    Node Find(Node start, std::string_view label) const {
        for (Node at = tree.FirstChild(start); at != kNoNode; at = tree.NextSibling(at)) {
            if (tree.Label(at) == label) return at;
            if (Node inner = Find(at, label); inner != kNoNode) return inner;
        }
        return kNoNode;
    }
    Node Find(std::string_view label) const { return Find(tree.Root(), label); }
    // A full refresh issues this command first, so the count stands for refreshes attempted,
    // including one whose save was refused.
    int SaveAlls() const {
        return static_cast<int>(std::count(host.commands.begin(), host.commands.end(), "File.SaveAll"));
    }

    // Declaration order matters: the tree needs the view and refreshTimers needs timers at
    // construction. The loader comes after all that it refers to, so it is destroyed before them.
    std::filesystem::path dir;
    std::string lightHeader, lightSource, util, events, tool;
    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    ModelRecords records;
    testing::FakeHost host;
    testing::FakeTimers timers;
    RefreshTimers refreshTimers{timers};
    std::unique_ptr<SolutionLoader> loader;
    int withdrawn = 0, chartsClosed = 0;
};

TEST_F(SolutionLoaderTest, InitialBuildShowsTheSolution) {
    // Set before the build so that the expectation below can see the build clear it.
    loader->IgnoreNextSave();
    loader->InitialBuild();
    std::string dump = DumpTree(tree);
    EXPECT_TRUE(dump.starts_with("Solution 'Demo': 2 project(s)  [solution]\n"
                                 "  Demo application(s)  [project]\n"
                                 "    Light  [application has-default]\n"))
        << dump;
    EXPECT_NE(dump.find("    Non application(s)  [folder]\n"
                        "      Events.h  [file]\n"
                        "      util.c  [file]\n"),
              std::string::npos)
        << dump;
    EXPECT_TRUE(dump.ends_with("  Tools application(s)  [project]\n"
                               "    Non application(s)  [folder]\n"
                               "      tool.c  [file]\n"
                               "        tool(int x)  [function]\n"))
        << dump;
    EXPECT_EQ(tree.Selected(), tree.Root());
    EXPECT_TRUE(view.IsExpanded(tree.Root()));
    EXPECT_FALSE(loader->IgnoringNextSave()) << "every full build clears the ignore-save flag";
    ASSERT_EQ(records.projects.size(), 2u);
    EXPECT_EQ(records.projects[0].name, "Tools") << "records follow the host's project list";
    EXPECT_EQ(records.apps.size(), 2u);
    EXPECT_EQ(records.eventIdFilePath, events);
    EXPECT_EQ(records.eventIds, (NameVector{"EV_SWITCH", "EV_TICK"}));
    EXPECT_EQ(host.eventIdRequests.size(), 2u) << "chosen by the scan, fetched again by the build";
}

TEST_F(SolutionLoaderTest, NoProjectsBuildNothing) {
    // An empty project list and no answer at all must both leave the tree without a root.
    for (std::optional<NameVector> answer :
         {std::optional<NameVector>(NameVector{}), std::optional<NameVector>()}) {
        host.projects = answer;
        loader->InitialBuild();
        EXPECT_EQ(tree.Root(), kNoNode);
    }
}

// One project without a file list must not stop the scan: Demo is still built, and Tools keeps a
// record with no files.
TEST_F(SolutionLoaderTest, UnansweredFileListGivesTheProjectNoFiles) {
    host.projectFiles.erase("Tools");
    loader->BuildTree();
    EXPECT_EQ(Find("tool.c"), kNoNode);
    EXPECT_EQ(Find("util.c") != kNoNode, true);
    EXPECT_TRUE(records.projects[0].files.empty());
}

TEST_F(SolutionLoaderTest, RefreshSavesFirstAndRebuilds) {
    loader->BuildTree();
    std::string before = DumpTree(tree);
    Node light = Find("Light");
    host.executeCommandAnswer = 0;
    loader->Refresh();
    EXPECT_EQ(Find("Light"), light) << "saving refused: nothing changes";
    host.executeCommandAnswer = 1;
    Write("tool.c", "int tool(int x)\n{\n}\nint more(void)\n{\n}\n");
    loader->Refresh();
    // Two commands: the refused attempt counts as well as the one that went through.
    EXPECT_EQ(SaveAlls(), 2);
    // The old handle is dead, which shows that the refresh rebuilt the nodes and did not update
    // them in place.
    EXPECT_FALSE(view.IsLive(light));
    EXPECT_NE(Find("more(void)"), kNoNode);
    // Demo is last in the host's list, so it is scanned last and keeps the selection. InitialBuild
    // differs: it ends with the root selected.
    EXPECT_EQ(tree.Selected(), Find("Demo application(s)"))
        << "the selection stays with the last project scanned";
}

TEST_F(SolutionLoaderTest, CloseSolutionEmptiesEverything) {
    loader->BuildTree();
    loader->CloseSolution();
    EXPECT_EQ(tree.Root(), kNoNode);
    EXPECT_EQ(withdrawn, 1);
    EXPECT_TRUE(records.projects.empty());
    EXPECT_TRUE(records.eventIds.empty());
    EXPECT_TRUE(loader->ProjectNames().empty());
}

// Dim, util.c and tool.c must keep their handles, so the rescan adds the new function without
// recreating the application's states or touching other files. No SaveAll means that no full
// refresh ran.
TEST_F(SolutionLoaderTest, SavedApplicationHeaderRescansThatApplicationOnly) {
    loader->BuildTree();
    Node utilNode = Find("util.c"), toolNode = Find("tool.c"), dim = Find("Dim");
    Write("Light.h", ReadFixture("Light.h") + "int LightExtra(int a)\n{\n}\n");
    loader->DocumentSaved(lightHeader);
    EXPECT_NE(Find("LightExtra(int a)"), kNoNode);
    EXPECT_EQ(Find("Dim"), dim);
    EXPECT_EQ(Find("util.c"), utilNode);
    EXPECT_EQ(Find("tool.c"), toolNode);
    EXPECT_EQ(SaveAlls(), 0);
}

// The functions listed before are replaced, not added to: the dump must show the new function as
// the node's single child.
TEST_F(SolutionLoaderTest, SavedFileOfTheFolderRescansThatFileNode) {
    loader->BuildTree();
    Node light = Find("Light");
    Write("util.c", "int only(int a)\n{\n}\n");
    loader->DocumentSaved(util);
    EXPECT_EQ(DumpTree(tree, Find("util.c")), "util.c  [file]\n  only(int a)  [function]\n");
    EXPECT_EQ(Find("Light"), light);
    EXPECT_EQ(SaveAlls(), 0);
}

// The host lists the file but no node exists to rescan, so the loader falls back to a full
// refresh, which explains the one SaveAll.
TEST_F(SolutionLoaderTest, SavedFileNotYetInTheTreeRefreshes) {
    loader->BuildTree();
    std::string added = Write("added.c", "int added(void)\n{\n}\n");
    host.projectFiles["Demo"].push_back(added);
    loader->DocumentSaved(added);
    EXPECT_EQ(SaveAlls(), 1);
    EXPECT_NE(Find("added(void)"), kNoNode);
}

// The first save is ignored for its path, the second for the flag, although util.c really changed
// on disk. The flag covers one save and is down again afterwards.
TEST_F(SolutionLoaderTest, SavesThatChangeNothing) {
    loader->BuildTree();
    std::string before = DumpTree(tree);
    loader->DocumentSaved((dir / "elsewhere.c").string()); // in no project
    loader->IgnoreNextSave();
    Write("util.c", "int only(int a)\n{\n}\n");
    loader->DocumentSaved(util); // the control's own save
    EXPECT_EQ(DumpTree(tree), before);
    EXPECT_FALSE(loader->IgnoringNextSave());
    EXPECT_EQ(SaveAlls(), 0);
}

// Pins the return values: -1 for an unknown project or when there is no document to rescan, 1
// after a rescan that found its content. An empty project name gives 0, and so does a source that
// no longer defines its application. Project names match without regard to case.
TEST_F(SolutionLoaderTest, RescanByPathResults) {
    loader->BuildTree();
    EXPECT_EQ(loader->RescanByPath("", util), 0);
    EXPECT_EQ(loader->RescanByPath("Nowhere", util), -1);
    EXPECT_EQ(loader->RescanByPath("demo", ""), -1) << "no open document is modified";
    host.modifiedDocuments[util] = true;
    Write("util.c", "int only(int a)\n{\n}\n");
    EXPECT_EQ(loader->RescanByPath("demo", ""), 1);
    EXPECT_FALSE(host.modifiedDocuments[util]) << "the modified document was saved";
    EXPECT_NE(Find("only(int a)"), kNoNode);
    // Only a closing marker is left, with no state tree definition before it, so the application
    // node has to go.
    Write("Light.cpp", "/*}}SME_STATE_TREE_DEF*/\n");
    EXPECT_EQ(loader->RescanByPath("Demo", lightSource), 0);
    EXPECT_EQ(Find("Light"), kNoNode);
}

// The suppression value counts down by one for each dropped notification, additions and removals
// alike: 2 reaches 0 after two calls, and no timer is started.
TEST_F(SolutionLoaderTest, SuppressedItemNotificationsAreDropped) {
    loader->BuildTree();
    loader->SetSuppression(2);
    loader->ItemAdded(lightHeader);
    loader->ItemAdded(lightSource);
    EXPECT_EQ(loader->Suppression(), 0);
    EXPECT_EQ(refreshTimers.Pending(), 0u);
    loader->SetSuppression(1);
    Node utilNode = Find("util.c");
    loader->ItemRemoved(util);
    EXPECT_EQ(Find("util.c"), utilNode);
    // Well past the refresh delay, so a timer started by mistake would have shown itself.
    timers.Advance(5000);
    EXPECT_EQ(SaveAlls(), 0);
}

// Taking the start as 0 ms, the additions at 0 and 500 expire at 1000 and 1500. The first
// refreshes, and the second is dropped, not postponed. An addition at 2999 expires at 3999, which
// is 2999 ms after the refresh and still too early; the one made at 3999 expires at 4999 and
// passes.
TEST_F(SolutionLoaderTest, ItemRefreshesAreDeferredAndThrottled) {
    loader->BuildTree();
    loader->ItemAdded(tool);
    timers.Advance(500);
    loader->ItemAdded(tool);
    EXPECT_EQ(refreshTimers.Pending(), 2u);
    timers.Advance(499);
    EXPECT_EQ(SaveAlls(), 0) << "nothing before the delay";
    timers.Advance(1);
    EXPECT_EQ(SaveAlls(), 1) << "the first expiry refreshes";
    timers.Advance(500);
    EXPECT_EQ(SaveAlls(), 1) << "the second, 500 ms later, is throttled";
    EXPECT_EQ(refreshTimers.Pending(), 0u);
    EXPECT_EQ(timers.kills, 2);
    timers.Advance(1499);
    loader->ItemAdded(tool); // runs out 2999 ms after the last timer-driven refresh
    // If this call moved the throttle, the last expiry, only 2000 ms later, would be dropped and
    // the final count would stay at 2.
    loader->Refresh();       // by command: not throttled, and it moves no throttle
    EXPECT_EQ(SaveAlls(), 2);
    timers.Advance(1000);
    EXPECT_EQ(SaveAlls(), 2) << "2999 ms after the last timer-driven refresh";
    loader->ItemAdded(tool);
    timers.Advance(1000);
    EXPECT_EQ(SaveAlls(), 3);
}

TEST_F(SolutionLoaderTest, FirstTimerRefreshIsNotThrottledBySmallTickCounts) {
    // The clock starts near zero, so the first expiry comes at about tick 1010. A throttle that
    // took zero as the time of an earlier refresh would wrongly drop it.
    testing::FakeTimers early(10);
    RefreshTimers earlyTimers(early);
    SolutionLoader fresh(tree, records, host, host, earlyTimers);
    fresh.BuildTree();
    fresh.ItemAdded(tool);
    early.Advance(1000);
    EXPECT_EQ(SaveAlls(), 1);
}

TEST_F(SolutionLoaderTest, TimerWithoutAControlDoesNothing) {
    loader->BuildTree();
    loader->ItemAdded(tool);
    // The timer outlives the loader. Its expiry must find no loader to call and still leave the
    // pending list.
    loader.reset();
    timers.Advance(1000);
    EXPECT_EQ(SaveAlls(), 0);
    EXPECT_EQ(refreshTimers.Pending(), 0u);
}

TEST_F(SolutionLoaderTest, RemovedFolderFileGoesAtOnce) {
    loader->BuildTree();
    loader->ItemRemoved(util);
    EXPECT_EQ(Find("util.c"), kNoNode);
    EXPECT_EQ(refreshTimers.Pending(), 0u);
    // Index 1 is Demo. The file record must go along with the node.
    EXPECT_EQ(records.FindFile(1, util), nullptr);
    EXPECT_EQ(records.eventIdFilePath, events);
    // Removing the event identifier file also clears its path and identifiers, while removing
    // util.c above left them alone.
    loader->ItemRemoved(events);
    EXPECT_EQ(Find("Events.h"), kNoNode);
    EXPECT_EQ(records.eventIdFilePath, "");
    EXPECT_TRUE(records.eventIds.empty());
}

TEST_F(SolutionLoaderTest, RemovedProjectOrApplicationFile) {
    loader->BuildTree();
    loader->ItemRemoved("demo");
    EXPECT_EQ(refreshTimers.Pending(), 0u) << "a project is no item of the tree";
    // The node stays until the timer runs out, unlike a plain file, which is removed at once.
    loader->ItemRemoved(lightHeader);
    EXPECT_EQ(refreshTimers.Pending(), 1u) << "an application file waits for the deferred refresh";
    EXPECT_NE(Find("Light"), kNoNode);
}

TEST_F(SolutionLoaderTest, TimerRefreshRestoresTheRememberedSelection) {
    loader->BuildTree();
    // The selection has to survive as labels, since the refresh replaces the nodes and the old
    // handle means nothing afterwards.
    loader->RememberSelection(Find("Bright  (default)"));
    loader->ItemAdded(events);
    timers.Advance(1000);
    EXPECT_EQ(chartsClosed, 1);
    Node bright = Find("Bright  (default)");
    ASSERT_NE(bright, kNoNode);
    EXPECT_EQ(tree.Selected(), bright);
    // The list is used once.
    tree.Select(tree.Root());
    // Waits out the throttle, so the second refresh does run and the missing selection is not just
    // a refresh that was dropped.
    timers.Advance(3000);
    loader->ItemAdded(events);
    timers.Advance(1000);
    EXPECT_EQ(SaveAlls(), 2);
    EXPECT_NE(tree.Selected(), Find("Bright  (default)"));
}

TEST_F(SolutionLoaderTest, RememberedSelectionThatNoLongerMatchesSelectsNothingNew) {
    loader->BuildTree();
    // Labels run from the node up to its project. Two of the three exist, but a partial match must
    // not select the nearest ancestor.
    loader->RememberSelection({"Gone", "Light", "Demo application(s)"});
    Node selected = tree.Selected();
    loader->RestoreSelection();
    EXPECT_EQ(tree.Selected(), selected);
}

// A host that, in the middle of a request, hands the control a notification or lets a timer
// run, as a message box shown inside a request does.
class NestingHost : public testing::FakeHost {
  public:
    int ParseCommentState(std::string_view line, std::uint16_t state, std::uint32_t *counters,
                          std::uint32_t *lineCounter) override {
        // The counter rises before the nested call, so lines parsed inside that call cannot match
        // again and the callback runs once per reset. With nestAtLine at 0 nothing fires.
        if (++lines == nestAtLine && nested) nested();
        return FakeHost::ParseCommentState(line, state, counters, lineCounter);
    }
    long lines = 0;
    long nestAtLine = 0;
    std::function<void()> nested;
};

// Runs each kind of interruption at three depths of the scan. The interrupted refresh may leave
// work behind, so the tree is compared after a second, undisturbed refresh, which must give the
// same dump as a build that was never interrupted.
TEST_F(SolutionLoaderTest, NotificationsNestedInARunningScanWaitForIt) {
    NestingHost nesting;
    nesting.projects = host.projects;
    nesting.projectFiles = host.projectFiles;
    nesting.eventIdLists = host.eventIdLists;
    SolutionLoader nestedLoader(tree, records, nesting, nesting, refreshTimers);
    nestedLoader.BuildTree();
    std::string clean = DumpTree(tree);

    struct Case {
        const char *name;
        std::function<void()> nested;
    } cases[] = {
        {"refresh", [&] { nestedLoader.Refresh(); }},
        {"removed file being scanned", [&] { nestedLoader.ItemRemoved(util); }},
        {"saved file", [&] { nestedLoader.DocumentSaved(util); }},
        {"timer",
         [&] {
             // Advancing the clock here makes the deferred refresh expire while the scan is still
             // on the stack.
             nestedLoader.ItemAdded(tool);
             timers.Advance(5000);
         }},
        {"solution closed and opened",
         [&] {
             nestedLoader.CloseSolution();
             nestedLoader.Refresh();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (long at : {5L, 60L, 150L}) { // in Light.h, Light.cpp and util.c
            nesting.lines = 0;
            nesting.nestAtLine = at;
            nesting.nested = c.nested;
            nestedLoader.Refresh();
            nesting.nested = nullptr;
            nestedLoader.Refresh();
            EXPECT_EQ(DumpTree(tree), clean);
        }
    }
}

} // namespace
} // namespace velmora::ramulo
