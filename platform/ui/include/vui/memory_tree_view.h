// The tree view service held in memory, without a window: used by the tests and the
// command line host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vui/tree_view.h"

namespace velmora::ui {

class MemoryTreeView final : public TreeView {
  public:
    TreeItem Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label, int image,
                    std::uint32_t flags) override;
    void Remove(TreeItem item) override;
    void RemoveAll() override;

    TreeItem Root() const override { return firstTop_; }
    TreeItem Parent(TreeItem item) const override;
    TreeItem FirstChild(TreeItem item) const override;
    TreeItem NextSibling(TreeItem item) const override;
    bool IsLive(TreeItem item) const override { return Find(item) != nullptr; }

    std::string Label(TreeItem item) const override;
    void SetLabel(TreeItem item, std::string_view label) override;
    int Image(TreeItem item) const override;
    void SetImage(TreeItem item, int image) override;
    std::uint32_t Flags(TreeItem item) const override;
    void SetFlags(TreeItem item, std::uint32_t flags) override;

    LabelStyle GetLabelStyle(TreeItem item) const override;
    void SetLabelStyle(TreeItem item, const LabelStyle &style) override;

    void Expand(TreeItem item) override;
    bool IsExpanded(TreeItem item) const override;
    void Select(TreeItem item) override;
    TreeItem Selected() const override { return selected_; }

    void SortChildren(TreeItem parent, const FlagOrder &before) override;

    std::size_t size() const { return liveCount_; }
    // The number of children of item (kNoItem: of the top level), 0 for a dead item.
    int ChildCount(TreeItem item) const;
    // The sibling that Insert() with these arguments puts the new item in front of (kNoItem: it
    // goes last). Views that announce an insertion before it happens ask this.
    TreeItem InsertionPoint(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label) const;
    void Collapse(TreeItem item);
    // A mark that a view showing this store keeps on an item (the Qt view: Qt knows the item's
    // children). It dies with the item; false for no item.
    bool ViewMark(TreeItem item) const;
    void SetViewMark(TreeItem item, bool mark);

  private:
    struct Node {
        std::uint32_t generation = 0;
        bool live = false;
        TreeItem parent = kNoItem, first = kNoItem, last = kNoItem, prev = kNoItem, next = kNoItem;
        int children = 0;
        std::string label;
        int image = 0;
        std::uint32_t flags = 0;
        bool expanded = false;
        bool viewMark = false;
        LabelStyle style;
    };

    Node *Find(TreeItem item);
    const Node *Find(TreeItem item) const;
    TreeItem Allocate();
    void Link(TreeItem parent, TreeItem before, TreeItem item);
    void Unlink(TreeItem item);
    void Release(TreeItem item);
    TreeItem SortedPosition(TreeItem parent, std::string_view label) const;
    TreeItem &FirstOf(TreeItem parent);
    TreeItem &LastOf(TreeItem parent);
    int &CountOf(TreeItem parent);

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> freeSlots_;
    TreeItem firstTop_ = kNoItem, lastTop_ = kNoItem;
    int topCount_ = 0;
    TreeItem selected_ = kNoItem;
    std::size_t liveCount_ = 0;
};

} // namespace velmora::ui
