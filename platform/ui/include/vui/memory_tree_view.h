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
    TreeItem insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label, int image,
                    std::uint32_t flags) override;
    void remove(TreeItem item) override;
    void removeAll() override;

    TreeItem root() const override { return firstTop_; }
    TreeItem parent(TreeItem item) const override;
    TreeItem firstChild(TreeItem item) const override;
    TreeItem nextSibling(TreeItem item) const override;
    bool isLive(TreeItem item) const override { return find(item) != nullptr; }

    std::string label(TreeItem item) const override;
    void setLabel(TreeItem item, std::string_view label) override;
    int image(TreeItem item) const override;
    void setImage(TreeItem item, int image) override;
    std::uint32_t flags(TreeItem item) const override;
    void setFlags(TreeItem item, std::uint32_t flags) override;

    LabelStyle labelStyle(TreeItem item) const override;
    void setLabelStyle(TreeItem item, const LabelStyle &style) override;

    void expand(TreeItem item) override;
    bool isExpanded(TreeItem item) const override;
    void select(TreeItem item) override;
    TreeItem selected() const override { return selected_; }

    void sortChildren(TreeItem parent, const FlagOrder &before) override;

    std::size_t size() const { return liveCount_; }
    // The number of children of item (kNoItem: of the top level), 0 for a dead item.
    int childCount(TreeItem item) const;
    // The sibling that insert() with these arguments puts the new item in front of (kNoItem: it
    // goes last). Views that announce an insertion before it happens ask this.
    TreeItem insertionPoint(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label) const;
    void collapse(TreeItem item);
    // A mark that a view showing this store keeps on an item (the Qt view: Qt knows the item's
    // children). It dies with the item; false for no item.
    bool viewMark(TreeItem item) const;
    void setViewMark(TreeItem item, bool mark);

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

    Node *find(TreeItem item);
    const Node *find(TreeItem item) const;
    TreeItem allocate();
    void link(TreeItem parent, TreeItem before, TreeItem item);
    void unlink(TreeItem item);
    void release(TreeItem item);
    TreeItem sortedPosition(TreeItem parent, std::string_view label) const;
    TreeItem &firstOf(TreeItem parent);
    TreeItem &lastOf(TreeItem parent);
    int &countOf(TreeItem parent);

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> freeSlots_;
    TreeItem firstTop_ = kNoItem, lastTop_ = kNoItem;
    int topCount_ = 0;
    TreeItem selected_ = kNoItem;
    std::size_t liveCount_ = 0;
};

} // namespace velmora::ui
