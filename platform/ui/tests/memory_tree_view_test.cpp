/*
 * Checks the in-memory tree through its public calls: where inserted items land, what a removal
 * does to handles and to the selection, and how sorting, expansion and label styles behave. Items
 * are known by handles that must not come back to life, so several tests keep a handle past its
 * item's removal and ask about it. Insert() answers with the new handle, or with kNoItem when the
 * parent is dead.
 */
#include "vui/memory_tree_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::ui {
namespace {

// Reads the order by following the sibling links, as a view would. kNoItem as the parent lists the
// top level.
std::vector<std::string> ChildLabels(const TreeView &tree, TreeItem parent) {
    std::vector<std::string> labels;
    for (TreeItem c = parent == kNoItem ? tree.Root() : tree.FirstChild(parent); c != kNoItem;
         c = tree.NextSibling(c))
        labels.push_back(tree.Label(c));
    return labels;
}

// The sorted inserts ignore case and give Alpha, beta, Beta, gamma; by byte values "Beta" would
// come before "beta". The insert after b then lands between the two equal labels, and the last two
// inserts take the ends.
TEST(MemoryTreeView, InsertsLastFirstSortedAndAfter) {
    MemoryTreeView tree;
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 1);
    TreeItem b = tree.Insert(root, InsertPlace::Sorted, kNoItem, "beta", 1, 2);
    tree.Insert(root, InsertPlace::Sorted, kNoItem, "Alpha", 1, 2);
    tree.Insert(root, InsertPlace::Sorted, kNoItem, "gamma", 1, 2);
    tree.Insert(root, InsertPlace::Sorted, kNoItem, "Beta", 1, 2); // equal labels: after the present one
    tree.Insert(root, InsertPlace::After, b, "after-beta", 1, 2);
    tree.Insert(root, InsertPlace::First, kNoItem, "first", 1, 2);
    tree.Insert(root, InsertPlace::Last, kNoItem, "last", 1, 2);
    EXPECT_EQ(ChildLabels(tree, root),
              (std::vector<std::string>{"first", "Alpha", "beta", "after-beta", "Beta", "gamma", "last"}));
    EXPECT_EQ(tree.Parent(b), root);
    EXPECT_EQ(tree.Root(), root);
    EXPECT_EQ(tree.Flags(b), 2u);
    EXPECT_EQ(tree.Image(b), 1);
}

TEST(MemoryTreeView, RemoveTakesTheSubtreeAndLeavesNoLiveHandle) {
    MemoryTreeView tree;
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem a = tree.Insert(root, InsertPlace::Last, kNoItem, "a", 0, 0);
    TreeItem a1 = tree.Insert(a, InsertPlace::Last, kNoItem, "a1", 0, 0);
    TreeItem b = tree.Insert(root, InsertPlace::Last, kNoItem, "b", 0, 0);
    // The selection is two levels below the root, so it has to move past a, which dies too, up to
    // a's parent.
    tree.Select(a1);
    tree.Remove(a);
    EXPECT_FALSE(tree.IsLive(a));
    EXPECT_FALSE(tree.IsLive(a1));
    EXPECT_EQ(tree.Selected(), root) << "a selection inside the removed subtree moves to its parent";
    EXPECT_EQ(tree.FirstChild(root), b);
    // Of the four items, root and b are left.
    EXPECT_EQ(tree.size(), 2u);
    // A reused slot gets a new handle; the stale one answers as no item.
    TreeItem c = tree.Insert(root, InsertPlace::Last, kNoItem, "c", 0, 0);
    EXPECT_NE(c, a1);
    // A dead handle gives neutral answers and does not fail: an empty label, no parent, and a
    // refused insert.
    EXPECT_EQ(tree.Label(a1), "");
    EXPECT_EQ(tree.Parent(a1), kNoItem);
    EXPECT_EQ(tree.Insert(a1, InsertPlace::Last, kNoItem, "x", 0, 0), kNoItem);
    tree.RemoveAll();
    EXPECT_FALSE(tree.IsLive(root));
    TreeItem fresh = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "fresh", 0, 0);
    // Emptying the tree must not start the handles over, or one kept from before would name a new
    // item.
    EXPECT_NE(fresh, root);
    EXPECT_FALSE(tree.IsLive(b));
}

TEST(MemoryTreeView, SortChildrenIsStable) {
    MemoryTreeView tree;
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    for (auto [label, flags] : std::vector<std::pair<const char *, std::uint32_t>>{
             {"s1", 0x20}, {"h1", 0x10}, {"e1", 0x8}, {"s2", 0x20}, {"h2", 0x10}, {"src", 0x100}})
        tree.Insert(root, InsertPlace::Last, kNoItem, label, 0, flags);
    // The order looks at flags alone, so h1 and h2, both 0x10, compare equal and keep the order in
    // which they were inserted, as do s1 and s2.
    tree.SortChildren(root, [](std::uint32_t a, std::uint32_t b) { return a < b; });
    EXPECT_EQ(ChildLabels(tree, root), (std::vector<std::string>{"e1", "h1", "h2", "s1", "s2", "src"}));
    TreeItem last = tree.FirstChild(root);
    while (tree.NextSibling(last) != kNoItem)
        last = tree.NextSibling(last);
    tree.Insert(root, InsertPlace::Last, kNoItem, "tail", 0, 0);
    EXPECT_EQ(ChildLabels(tree, root).back(), "tail") << "the last-child link survives sorting";
}

} // namespace
} // namespace velmora::ui

namespace velmora::ui {
namespace {

// A removal that called itself for each level would need 200000 nested calls here and could
// exhaust the stack. Selecting the deepest item makes the expansion of ancestors and the move of
// the selection cover the same depth.
TEST(MemoryTreeView, DeepTreesAreRemovedWithoutRecursion) {
    MemoryTreeView tree;
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem at = root;
    for (int i = 0; i < 200000; ++i)
        at = tree.Insert(at, InsertPlace::Last, kNoItem, "s", 0, 0);
    tree.Select(at);
    tree.Remove(tree.FirstChild(root));
    EXPECT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.Selected(), root);
}

} // namespace
} // namespace velmora::ui

namespace velmora::ui {
namespace {

TEST(MemoryTreeView, SelectionExpandsTheAncestorsAndStylesStayWithTheItem) {
    MemoryTreeView tree;
    TreeItem root = tree.Insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem a = tree.Insert(root, InsertPlace::Last, kNoItem, "a", 0, 0);
    TreeItem a1 = tree.Insert(a, InsertPlace::Last, kNoItem, "a1", 0, 0);
    tree.Select(a1);
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_TRUE(tree.IsExpanded(a));
    EXPECT_FALSE(tree.IsExpanded(a1)) << "the selected item itself stays as it was";
    // kNoItem stands for the top level, so this counts the root itself.
    EXPECT_EQ(tree.ChildCount(kNoItem), 1);
    EXPECT_EQ(tree.ChildCount(root), 1);
    tree.Insert(root, InsertPlace::First, kNoItem, "b", 0, 0);
    EXPECT_EQ(tree.ChildCount(root), 2);

    LabelStyle redBold{true, 0xC80000};
    tree.SetLabelStyle(a1, redBold);
    EXPECT_EQ(tree.GetLabelStyle(a1), redBold);
    // The style belongs to one item; the parent keeps the default.
    EXPECT_EQ(tree.GetLabelStyle(a), LabelStyle{});
    tree.Remove(a);
    // a1 went with its parent, and its style is no longer found through the old handle.
    EXPECT_EQ(tree.GetLabelStyle(a1), LabelStyle{}) << "a dead item answers as no item";
    EXPECT_EQ(tree.ChildCount(root), 1);
}

} // namespace
} // namespace velmora::ui
