// The tree view service of the UI layer: a tree of items, each with a label, an image index
// (into the ten-image list of tree_images.h), a label style and a 32-bit value of the caller's
// own (the flag word). The control keeps its whole model in these items. Backends:
// MemoryTreeView (tests, the command line) and QtTreeView (a QTreeView on screen).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ui {

// An item handle. 0 is no item; a handle of a deleted item stays invalid for good, and
// every query on it answers as for no item.
using TreeItem = std::uint64_t;
inline constexpr TreeItem kNoItem = 0;

enum class InsertPlace {
    Last,   // after the last child
    First,  // before the first child
    Sorted, // before the first child whose label sorts after the new one (case-insensitive)
    After,  // right after a given sibling
};

// How a label is drawn. Without a style of its own an item is drawn in the normal weight and
// the window-text colour; a selected item of a focused tree keeps the selection's colours.
struct LabelStyle {
    bool bold = false;
    std::optional<std::uint32_t> rgb; // 0xRRGGBB; none: the window-text colour

    friend bool operator==(const LabelStyle &, const LabelStyle &) = default;
};

class TreeView {
  public:
    virtual ~TreeView() = default;

    // Inserts under parent (kNoItem: at the top level). `after` is used with InsertPlace::After
    // only; when it is no child of parent the item goes last. Returns kNoItem when parent is
    // not a live item.
    virtual TreeItem Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label,
                            int image, std::uint32_t flags) = 0;
    // Deletes item with its whole subtree; the selection moves to the parent when it was inside.
    virtual void Remove(TreeItem item) = 0;
    virtual void RemoveAll() = 0;

    virtual TreeItem Root() const = 0; // the first top-level item
    virtual TreeItem Parent(TreeItem item) const = 0;
    virtual TreeItem FirstChild(TreeItem item) const = 0;
    virtual TreeItem NextSibling(TreeItem item) const = 0;
    virtual bool IsLive(TreeItem item) const = 0;

    virtual std::string Label(TreeItem item) const = 0;
    virtual void SetLabel(TreeItem item, std::string_view label) = 0;
    virtual int Image(TreeItem item) const = 0; // -1 for no item
    virtual void SetImage(TreeItem item, int image) = 0;
    virtual std::uint32_t Flags(TreeItem item) const = 0;
    virtual void SetFlags(TreeItem item, std::uint32_t flags) = 0;

    virtual LabelStyle GetLabelStyle(TreeItem item) const = 0;
    virtual void SetLabelStyle(TreeItem item, const LabelStyle &style) = 0;

    virtual void Expand(TreeItem item) = 0;
    virtual bool IsExpanded(TreeItem item) const = 0;
    // Selects item and makes it visible: its ancestors are expanded (and a view on screen scrolls
    // to it). kNoItem clears the selection.
    virtual void Select(TreeItem item) = 0;
    virtual TreeItem Selected() const = 0;

    // Reorders the children of parent by `before` (a strict weak order on the flag words);
    // children that compare equal keep their order.
    using FlagOrder = std::function<bool(std::uint32_t a, std::uint32_t b)>;
    virtual void SortChildren(TreeItem parent, const FlagOrder &before) = 0;
};

} // namespace velmora::ui
