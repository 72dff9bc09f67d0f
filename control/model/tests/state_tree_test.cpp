/*
 * Checks the tree queries and edits on one small model built afresh for each test in an in-memory
 * view. The fixture keeps every node in a member, so tests can name exact nodes and compare whole
 * subtrees through DumpTree. Expected indexes and name lists follow the order in which SetUp
 * inserts. The last test covers the label helpers alone and needs no tree.
 */
#include "ramulo/model/state_tree.h"

#include <gtest/gtest.h>

#include "ramulo/model/node_labels.h"
#include "ramulo/model/tree_dump.h"
#include "vui/memory_tree_view.h"

namespace velmora::ramulo {
namespace {

// Solution > project P > application Main with entry, a handler EV_GO -> Busy, states Idle
// (default, with child Deep and a handler EV_UP -> Idle) and Busy; and the folder.
class StateTreeTest : public ::testing::Test {
  protected:
    Node Add(Node parent, std::string_view label, std::uint32_t flags, int image = 0) {
        return tree.Insert(parent, InsertPlace::Last, label, image, flags);
    }
    // The transition goes in first because HandlerTarget reads the handler's first child.
    Node AddHandler(Node parent, std::string_view event, std::string_view target) {
        Node handler = Add(parent, event, NF_HANDLER);
        Add(handler, TransitionLabel(target), NF_TRANSITION);
        Add(handler, FunctionNodeLabel(kActionPrefix, "OnGo"), NF_ACTION);
        return handler;
    }
    // Each node is appended last, so the states come in pre-order as Main, Idle, Deep, Busy; the
    // index tests depend on this.
    void SetUp() override {
        solution = Add(kNoNode, SolutionLabel("Sln", 1), NF_SOLUTION);
        project = Add(solution, ProjectLabel("P"), NF_PROJECT);
        app = Add(project, "Main", NF_APPLICATION | NF_HAS_DEFAULT);
        entry = Add(app, FunctionNodeLabel(kEntryPrefix, "MainEntry"), NF_ENTRY_EXIT);
        appHandler = AddHandler(app, "EV_GO", "Busy");
        idle = Add(app, StateLabel("Idle", true), NF_STATE | NF_DEFAULT | NF_HAS_DEFAULT);
        deep = Add(idle, StateLabel("Deep", true), NF_STATE | NF_DEFAULT);
        innerHandler = AddHandler(deep, "EV_UP", "Idle");
        busy = Add(app, "Busy", NF_STATE);
        folder = Add(project, kOtherFilesLabel, NF_OTHER_FILES);
    }

    velmora::ui::MemoryTreeView view;
    // Declared after view, which must be constructed before the tree is built on it.
    StateTree tree{view};
    Node solution, project, app, entry, appHandler, idle, deep, innerHandler, busy, folder;
};

TEST_F(StateTreeTest, NamesAndPlaces) {
    EXPECT_EQ(tree.StateName(idle), "Idle");
    EXPECT_EQ(tree.StateName(app), "Main");
    EXPECT_EQ(tree.ApplicationOf(deep), app);
    EXPECT_EQ(tree.ApplicationOf(app), app);
    // The project's parent is the solution, not a project, so the climb finds nothing.
    EXPECT_EQ(tree.ApplicationOf(project), kNoNode);
    EXPECT_EQ(tree.ApplicationOf(solution), kNoNode);
    EXPECT_EQ(tree.ProjectOf(innerHandler), project);
    EXPECT_EQ(tree.Depth(idle), 1);
    EXPECT_EQ(tree.Depth(deep), 2);
    // Main, Idle, Deep and Busy: the start node is counted, handlers and the entry are not.
    EXPECT_EQ(tree.CountStates(app), 4);
    EXPECT_EQ(tree.CountStates(idle), 2);
}

TEST_F(StateTreeTest, PreorderIndexAndItsInverse) {
    EXPECT_EQ(tree.PreorderIndex(app, app), 0);
    EXPECT_EQ(tree.PreorderIndex(app, idle), 1);
    EXPECT_EQ(tree.PreorderIndex(app, deep), 2);
    EXPECT_EQ(tree.PreorderIndex(app, busy), 3);
    // Busy lies outside Idle's subtree, so the walk ends without meeting it.
    EXPECT_EQ(tree.PreorderIndex(idle, busy), -1);
    for (Node state : {app, idle, deep, busy})
        EXPECT_EQ(tree.NodeAtIndex(app, tree.PreorderIndex(app, state)), state);
    // Four nodes take the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(tree.NodeAtIndex(app, 4), kNoNode);
}

TEST_F(StateTreeTest, FindNameComparesWithoutCaseAndCollects) {
    EXPECT_TRUE(tree.FindName(app, "DEEP", NF_STATE));
    EXPECT_TRUE(tree.FindName(app, "main", NF_APPLICATION));
    // The name exists, but on an application node, so the kind filter rejects it.
    EXPECT_FALSE(tree.FindName(app, "main", NF_STATE));
    EXPECT_EQ(tree.CollectNames(app, NF_STATE | NF_APPLICATION),
              (std::vector<std::string>{"Main", "Idle", "Deep", "Busy"}));
}

TEST_F(StateTreeTest, SetDefaultMarkMovesTheMark) {
    // The selection chooses the sibling group: here the children of Main, leaving Deep's own mark
    // under Idle alone.
    tree.Select(idle);
    tree.SetDefaultMark("Busy");
    EXPECT_EQ(tree.Label(idle), "Idle");
    EXPECT_FALSE(tree.Is(idle, NF_DEFAULT));
    EXPECT_EQ(tree.Label(busy), "Busy  (default)");
    EXPECT_TRUE(tree.Is(busy, NF_DEFAULT));
    // Naming the present default leaves exactly that state marked.
    tree.Select(busy);
    tree.SetDefaultMark("Busy");
    EXPECT_EQ(tree.Label(busy), "Busy  (default)");
    EXPECT_EQ(tree.Label(idle), "Idle");
}

TEST_F(StateTreeTest, HandlerTargets) {
    EXPECT_EQ(tree.HandlerTarget(appHandler), "Busy");
    Node internal = Add(busy, "EV_TICK", NF_HANDLER);
    Add(internal, TransitionLabel("SME_INTERNAL_TRAN"), NF_TRANSITION);
    // An internal transition leaves the state unchanged, so it is reported as no target.
    EXPECT_EQ(tree.HandlerTarget(internal), "");
}

TEST_F(StateTreeTest, IncomingTransitionsFromOutsideTheSubtreeOnly) {
    // Idle's subtree holds the only handler to Idle: no incoming transition.
    EXPECT_EQ(tree.FindIncomingTransition(idle), std::nullopt);
    // Busy is the target of the application's own handler.
    EXPECT_EQ(tree.FindIncomingTransition(busy), std::optional<std::string>("Main"));
    // A handler of Busy to Deep blocks deleting Idle (Deep lies inside it).
    AddHandler(busy, "EV_DOWN", "deep");
    EXPECT_EQ(tree.FindIncomingTransition(idle), std::optional<std::string>("Busy"));
}

TEST_F(StateTreeTest, CollectForDeletionTakesStatesAndFunctions) {
    Add(idle, FunctionNodeLabel(kExitPrefix, "IdleExit"), NF_ENTRY_EXIT);
    // A "NULL" function is a placeholder with no name, so it must not appear in the list.
    Add(idle, FunctionNodeLabel(kEntryPrefix, "NULL"), NF_ENTRY_EXIT);
    std::vector<std::string> states, functions;
    tree.CollectForDeletion(idle, states, functions);
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Deep"}));
    // OnGo comes from the handler inside Deep, which precedes the exit node appended to Idle
    // afterwards.
    EXPECT_EQ(functions, (std::vector<std::string>{"OnGo", "IdleExit"}));
}

TEST_F(StateTreeTest, CopySubtreeEvenBelowItself) {
    Node copy = tree.CopySubtree(idle, busy, InsertPlace::Last);
    EXPECT_EQ(tree.Parent(copy), busy);
    // Both dumps start at depth 0, so equal text means equal shape, labels and flags wherever the
    // copy sits; images are not compared.
    EXPECT_EQ(DumpTree(tree, copy), DumpTree(tree, idle));
    // The new parent lies inside the copied subtree, so a copy made while walking would meet its
    // own new nodes.
    Node inner = tree.CopySubtree(idle, deep, InsertPlace::Last);
    EXPECT_EQ(tree.Parent(inner), deep);
    EXPECT_EQ(tree.CountStates(inner), 2) << "the copy holds the subtree as it was before copying";
}

TEST_F(StateTreeTest, SweepKeepsSeenNodesAndApplications) {
    tree.AddFlags(idle, NF_SEEN);
    tree.AddFlags(entry, NF_SEEN);
    // Main carries no seen mark and stays because of its kind. Its handler and Busy go, and so
    // does Deep, although its parent Idle is kept.
    tree.Sweep(app);
    EXPECT_EQ(DumpTree(tree, app),
              "Main  [application has-default]\n"
              "  Entry: MainEntry(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)  [entry-exit seen]\n"
              "  Idle  (default)  [state default has-default seen]\n");
    tree.ClearSeen(app);
    EXPECT_FALSE(tree.Is(idle, NF_SEEN));
    Node file = Add(folder, "a.c", NF_FILE);
    // Sweeping from an unseen start deletes that node and ends there, without going on to its
    // siblings.
    tree.Sweep(file);
    EXPECT_FALSE(view.IsLive(file)) << "an unconfirmed node swept by itself goes too";
}

TEST_F(StateTreeTest, ApplicationFilesFromTheRecords) {
    ModelRecords records;
    // The record says "p" while the label says "P", and the query below spells "MAIN": both
    // lookups ignore case.
    records.projects.push_back({"p", {}});
    records.apps.resize(1);
    // The source path comes before the header path in this record, the reverse of the order in
    // AppFilePaths.
    records.AppFor(0, "Main") = AppRecord{"Main", "/s/Main.cpp", "/s/Main.h"};
    auto files = tree.ApplicationFiles(records, "MAIN", deep);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->headerPath, "/s/Main.h");
    EXPECT_EQ(files->sourcePath, "/s/Main.cpp");
    EXPECT_FALSE(tree.ApplicationFiles(records, "Other", deep));
    // The solution has no project at or above it, so the search stops before the records are used.
    EXPECT_FALSE(tree.ApplicationFiles(records, "Main", solution));
}

TEST_F(StateTreeTest, LabelsReadBackAtMost199Characters) {
    // 300 characters exceed the limit, and StateName builds on Label, so both return the same
    // shortened text.
    std::string longName(300, 'x');
    Node state = Add(app, longName, NF_STATE);
    EXPECT_EQ(tree.Label(state).size(), kLabelReadLimit);
    EXPECT_EQ(tree.StateName(state), std::string(kLabelReadLimit, 'x'));
}

TEST(NodeLabels, FunctionNamesFromLabels) {
    EXPECT_EQ(FunctionNameOf(FunctionNodeLabel(kActionPrefix, "Go")), "Go");
    // "NULL" and "0" both stand for no function and give an empty name.
    EXPECT_EQ(FunctionNameOf(FunctionNodeLabel(kEntryPrefix, "NULL")), "");
    EXPECT_EQ(FunctionNameOf(FunctionNodeLabel(kExitPrefix, "0")), "");
    EXPECT_EQ(ProjectNameOf(" Big Project application(s)"), "Big Project");
    // Both path separators are accepted, whatever the platform.
    EXPECT_EQ(FileNameOf("C:\\src\\a.cpp"), "a.cpp");
    EXPECT_EQ(FileNameOf("/src/b.h"), "b.h");
}

} // namespace
} // namespace velmora::ramulo
