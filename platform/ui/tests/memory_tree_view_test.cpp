#include "vui/memory_tree_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::ui {
namespace {

std::vector<std::string> childLabels(const TreeView &tree, TreeItem parent) {
    std::vector<std::string> labels;
    for (TreeItem c = parent == kNoItem ? tree.root() : tree.firstChild(parent); c != kNoItem;
         c = tree.nextSibling(c))
        labels.push_back(tree.label(c));
    return labels;
}

TEST(MemoryTreeView, InsertsLastFirstSortedAndAfter) {
    MemoryTreeView tree;
    TreeItem root = tree.insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 1);
    TreeItem b = tree.insert(root, InsertPlace::Sorted, kNoItem, "beta", 1, 2);
    tree.insert(root, InsertPlace::Sorted, kNoItem, "Alpha", 1, 2);
    tree.insert(root, InsertPlace::Sorted, kNoItem, "gamma", 1, 2);
    tree.insert(root, InsertPlace::Sorted, kNoItem, "Beta", 1, 2); // equal labels: after the present one
    tree.insert(root, InsertPlace::After, b, "after-beta", 1, 2);
    tree.insert(root, InsertPlace::First, kNoItem, "first", 1, 2);
    tree.insert(root, InsertPlace::Last, kNoItem, "last", 1, 2);
    EXPECT_EQ(childLabels(tree, root),
              (std::vector<std::string>{"first", "Alpha", "beta", "after-beta", "Beta", "gamma", "last"}));
    EXPECT_EQ(tree.parent(b), root);
    EXPECT_EQ(tree.root(), root);
    EXPECT_EQ(tree.flags(b), 2u);
    EXPECT_EQ(tree.image(b), 1);
}

TEST(MemoryTreeView, RemoveTakesTheSubtreeAndLeavesNoLiveHandle) {
    MemoryTreeView tree;
    TreeItem root = tree.insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem a = tree.insert(root, InsertPlace::Last, kNoItem, "a", 0, 0);
    TreeItem a1 = tree.insert(a, InsertPlace::Last, kNoItem, "a1", 0, 0);
    TreeItem b = tree.insert(root, InsertPlace::Last, kNoItem, "b", 0, 0);
    tree.select(a1);
    tree.remove(a);
    EXPECT_FALSE(tree.isLive(a));
    EXPECT_FALSE(tree.isLive(a1));
    EXPECT_EQ(tree.selected(), root) << "a selection inside the removed subtree moves to its parent";
    EXPECT_EQ(tree.firstChild(root), b);
    EXPECT_EQ(tree.size(), 2u);
    // A reused slot gets a new handle; the stale one answers as no item.
    TreeItem c = tree.insert(root, InsertPlace::Last, kNoItem, "c", 0, 0);
    EXPECT_NE(c, a1);
    EXPECT_EQ(tree.label(a1), "");
    EXPECT_EQ(tree.parent(a1), kNoItem);
    EXPECT_EQ(tree.insert(a1, InsertPlace::Last, kNoItem, "x", 0, 0), kNoItem);
    tree.removeAll();
    EXPECT_FALSE(tree.isLive(root));
    TreeItem fresh = tree.insert(kNoItem, InsertPlace::Last, kNoItem, "fresh", 0, 0);
    EXPECT_NE(fresh, root);
    EXPECT_FALSE(tree.isLive(b));
}

TEST(MemoryTreeView, SortChildrenIsStable) {
    MemoryTreeView tree;
    TreeItem root = tree.insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    for (auto [label, flags] : std::vector<std::pair<const char *, std::uint32_t>>{
             {"s1", 0x20}, {"h1", 0x10}, {"e1", 0x8}, {"s2", 0x20}, {"h2", 0x10}, {"src", 0x100}})
        tree.insert(root, InsertPlace::Last, kNoItem, label, 0, flags);
    tree.sortChildren(root, [](std::uint32_t a, std::uint32_t b) { return a < b; });
    EXPECT_EQ(childLabels(tree, root), (std::vector<std::string>{"e1", "h1", "h2", "s1", "s2", "src"}));
    TreeItem last = tree.firstChild(root);
    while (tree.nextSibling(last) != kNoItem)
        last = tree.nextSibling(last);
    tree.insert(root, InsertPlace::Last, kNoItem, "tail", 0, 0);
    EXPECT_EQ(childLabels(tree, root).back(), "tail") << "the last-child link survives sorting";
}

} // namespace
} // namespace velmora::ui

namespace velmora::ui {
namespace {

TEST(MemoryTreeView, DeepTreesAreRemovedWithoutRecursion) {
    MemoryTreeView tree;
    TreeItem root = tree.insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem at = root;
    for (int i = 0; i < 200000; ++i)
        at = tree.insert(at, InsertPlace::Last, kNoItem, "s", 0, 0);
    tree.select(at);
    tree.remove(tree.firstChild(root));
    EXPECT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.selected(), root);
}

} // namespace
} // namespace velmora::ui

namespace velmora::ui {
namespace {

TEST(MemoryTreeView, SelectionExpandsTheAncestorsAndStylesStayWithTheItem) {
    MemoryTreeView tree;
    TreeItem root = tree.insert(kNoItem, InsertPlace::Last, kNoItem, "root", 0, 0);
    TreeItem a = tree.insert(root, InsertPlace::Last, kNoItem, "a", 0, 0);
    TreeItem a1 = tree.insert(a, InsertPlace::Last, kNoItem, "a1", 0, 0);
    tree.select(a1);
    EXPECT_TRUE(tree.isExpanded(root));
    EXPECT_TRUE(tree.isExpanded(a));
    EXPECT_FALSE(tree.isExpanded(a1)) << "the selected item itself stays as it was";
    EXPECT_EQ(tree.childCount(kNoItem), 1);
    EXPECT_EQ(tree.childCount(root), 1);
    tree.insert(root, InsertPlace::First, kNoItem, "b", 0, 0);
    EXPECT_EQ(tree.childCount(root), 2);

    LabelStyle redBold{true, 0xC80000};
    tree.setLabelStyle(a1, redBold);
    EXPECT_EQ(tree.labelStyle(a1), redBold);
    EXPECT_EQ(tree.labelStyle(a), LabelStyle{});
    tree.remove(a);
    EXPECT_EQ(tree.labelStyle(a1), LabelStyle{}) << "a dead item answers as no item";
    EXPECT_EQ(tree.childCount(root), 1);
}

} // namespace
} // namespace velmora::ui
