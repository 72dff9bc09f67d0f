/*
 * Compares the dump of a small hand-built tree with its exact text, once for everything and once
 * for a single subtree, covering indentation, kinds and marks.
 */
#include "ramulo/model/tree_dump.h"

#include <gtest/gtest.h>

#include "vui/memory_tree_view.h"

namespace velmora::ramulo {
namespace {

TEST(TreeDump, IndentsLabelsKindsAndMarks) {
    velmora::ui::MemoryTreeView view;
    StateTree tree(view);
    Node root = tree.Insert(kNoNode, InsertPlace::Last, "Solution 'S': 1 project(s)", 0, NF_SOLUTION);
    Node project = tree.Insert(root, InsertPlace::Last, "P application(s)", 1, NF_PROJECT);
    Node app = tree.Insert(project, InsertPlace::Last, "A", 2, NF_APPLICATION | NF_HAS_DEFAULT);
    tree.Insert(app, InsertPlace::Last, "S  (default)", 3, NF_STATE | NF_DEFAULT | NF_SEEN);
    tree.Insert(project, InsertPlace::Last, "Non application(s)", 9, NF_OTHER_FILES);
    // A second top-level node without kind bits: it shows that a full dump goes on past the first
    // root, and that no kind prints as "none".
    tree.Insert(kNoNode, InsertPlace::Last, "stray", 0, 0);
    EXPECT_EQ(DumpTree(tree), "Solution 'S': 1 project(s)  [solution]\n"
                              "  P application(s)  [project]\n"
                              "    A  [application has-default]\n"
                              "      S  (default)  [state default seen]\n"
                              "    Non application(s)  [folder]\n"
                              "stray  [none]\n");
    // The application is printed at depth 0, and its sibling folder is left out.
    EXPECT_EQ(DumpTree(tree, app), "A  [application has-default]\n  S  (default)  [state default seen]\n");
}

} // namespace
} // namespace velmora::ramulo
