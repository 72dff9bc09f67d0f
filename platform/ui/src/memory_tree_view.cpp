/*
 * Stores a tree of labelled items in numbered slots, linked to one another by handles rather than
 * pointers. A handle combines a slot with that slot's generation, and Find turns it into a node
 * only if both still match, so a removed item's handle stays dead when its slot is reused. Insert
 * chooses a position, allocates a slot and links it in; Remove unlinks an item and then frees
 * everything below it. Top-level items have kNoItem as parent, and firstTop_, lastTop_ and
 * topCount_ do for them what a parent node does for its children.
 */
#include "vui/memory_tree_view.h"

#include "vbase/case_compare.h"

#include <algorithm>

namespace velmora::ui {
namespace {

std::uint32_t SlotOf(TreeItem item) {
    return static_cast<std::uint32_t>(item & 0xFFFFFFFFu) - 1;
}
std::uint32_t GenerationOf(TreeItem item) {
    return static_cast<std::uint32_t>(item >> 32);
}
// The generation takes the high 32 bits, and slot + 1 the low ones: slot 4 of generation 2 becomes
// 0x0000000200000005. SlotOf and GenerationOf must undo exactly this.
TreeItem HandleOf(std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<TreeItem>(generation) << 32) | (static_cast<TreeItem>(slot) + 1);
}

// The order of sorted insertion: letters compare without regard to case, byte by byte.
bool SortsAfter(std::string_view a, std::string_view b) {
    return vbase::LessIgnoringCase(b, a);
}

} // namespace

MemoryTreeView::Node *MemoryTreeView::Find(TreeItem item) {
    return const_cast<Node *>(static_cast<const MemoryTreeView *>(this)->Find(item));
}

const MemoryTreeView::Node *MemoryTreeView::Find(TreeItem item) const {
    if (item == kNoItem) return nullptr;
    std::uint32_t slot = SlotOf(item);
    if (slot >= nodes_.size()) return nullptr;
    const Node &node = nodes_[slot];
    // The live flag rules out a freed slot, the generation a slot that has since been given to
    // another item.
    return node.live && node.generation == GenerationOf(item) ? &node : nullptr;
}

TreeItem MemoryTreeView::Allocate() {
    std::uint32_t slot;
    // Freed slots are used first, the latest one freed before the others. Otherwise nodes_ grows,
    // so Node pointers should be taken after this call, as Insert does.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    Node &node = nodes_[slot];
    // Read before the node is reset, since the reset would wipe it. Raising it at each use is what
    // separates the new handle from older ones to this slot.
    std::uint32_t generation = node.generation + 1;
    node = Node();
    node.generation = generation;
    node.live = true;
    ++liveCount_;
    return HandleOf(slot, node.generation);
}

// For this and the next two methods, parent must be kNoItem or a live item: the result of Find is
// used unchecked.
TreeItem &MemoryTreeView::FirstOf(TreeItem parent) {
    return parent == kNoItem ? firstTop_ : Find(parent)->first;
}
TreeItem &MemoryTreeView::LastOf(TreeItem parent) {
    return parent == kNoItem ? lastTop_ : Find(parent)->last;
}
int &MemoryTreeView::CountOf(TreeItem parent) {
    return parent == kNoItem ? topCount_ : Find(parent)->children;
}

int MemoryTreeView::ChildCount(TreeItem item) const {
    if (item == kNoItem) return topCount_;
    const Node *node = Find(item);
    return node ? node->children : 0;
}

// Puts item under parent in front of `before` (kNoItem: at the end).
void MemoryTreeView::Link(TreeItem parent, TreeItem before, TreeItem item) {
    // Both item and before must be live, and before must be a child of parent. Putting X in front
    // of B in the list A, B sets X.next to B, X.prev to A, B.prev to X and A.next to X.
    Node *node = Find(item);
    node->parent = parent;
    node->next = before;
    if (before == kNoItem) {
        // The old last child must be read before the next line replaces it.
        node->prev = LastOf(parent);
        LastOf(parent) = item;
    } else {
        Node *next = Find(before);
        node->prev = next->prev;
        next->prev = item;
    }
    if (node->prev == kNoItem)
        FirstOf(parent) = item;
    else
        Find(node->prev)->next = item;
    ++CountOf(parent);
}

void MemoryTreeView::Unlink(TreeItem item) {
    Node *node = Find(item);
    // At either end of the list there is no neighbour to mend, so the parent's first or last link
    // is moved instead.
    if (node->prev == kNoItem)
        FirstOf(node->parent) = node->next;
    else
        Find(node->prev)->next = node->next;
    if (node->next == kNoItem)
        LastOf(node->parent) = node->prev;
    else
        Find(node->next)->prev = node->prev;
    --CountOf(node->parent);
    // The parent link and the item's own children stay, so the subtree can be linked in again or
    // released as a whole.
    node->prev = node->next = kNoItem;
}

TreeItem MemoryTreeView::SortedPosition(TreeItem parent, std::string_view label) const {
    TreeItem child = parent == kNoItem ? firstTop_ : Find(parent)->first;
    // Stops at the first child that sorts after the label, so equal labels go behind those already
    // there: "b" added to "a", "B", "c" lands before "c". This relies on the siblings being in
    // order already.
    while (child != kNoItem && !SortsAfter(Find(child)->label, label))
        child = Find(child)->next;
    return child;
}

// Returns the item to insert in front of, or kNoItem for the end. An unknown parent gives kNoItem
// too, so the result alone does not show that an insertion is possible.
TreeItem MemoryTreeView::InsertionPoint(TreeItem parent, InsertPlace place, TreeItem after,
                                        std::string_view label) const {
    if (parent != kNoItem && !Find(parent)) return kNoItem;
    switch (place) {
    case InsertPlace::Last:
        return kNoItem;
    case InsertPlace::First:
        return parent == kNoItem ? firstTop_ : Find(parent)->first;
    case InsertPlace::Sorted:
        return SortedPosition(parent, label);
    case InsertPlace::After:
        // If after is dead or belongs to another parent, the new item goes to the end. It also
        // does so behind the last sibling, whose next is kNoItem.
        if (const Node *sibling = Find(after); sibling && sibling->parent == parent) return sibling->next;
        return kNoItem;
    }
    return kNoItem;
}

TreeItem MemoryTreeView::Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label,
                                int image, std::uint32_t flags) {
    if (parent != kNoItem && !Find(parent)) return kNoItem;
    TreeItem before = InsertionPoint(parent, place, after, label);
    TreeItem item = Allocate();
    Node *node = Find(item);
    node->label.assign(label);
    node->image = image;
    node->flags = flags;
    Link(parent, before, item);
    return item;
}

// Frees item and everything below it. A loop, not recursion: a tree may be as deep as the
// files it shows.
void MemoryTreeView::Release(TreeItem item) {
    std::vector<TreeItem> pending{item};
    while (!pending.empty()) {
        TreeItem at = pending.back();
        pending.pop_back();
        Node *node = Find(at);
        // Children are collected while their links can still be followed; Find would no longer
        // resolve them once freed. The item itself must have been unlinked already, as its
        // siblings are not mended here.
        for (TreeItem child = node->first; child != kNoItem; child = Find(child)->next)
            pending.push_back(child);
        if (selected_ == at) selected_ = kNoItem;
        node->live = false;
        node->label = std::string();
        freeSlots_.push_back(SlotOf(at));
        --liveCount_;
    }
}

void MemoryTreeView::Remove(TreeItem item) {
    if (!Find(item)) return;
    TreeItem owner = Find(item)->parent;
    bool selectionInside = false;
    // Looks for the item among the selection and its ancestors, which must happen before the
    // release, while the chain still resolves. If a file is selected inside a removed folder, the
    // selection moves to the folder's parent, or to nothing for a top-level folder.
    for (TreeItem up = selected_; up != kNoItem; up = Find(up)->parent)
        if (up == item) selectionInside = true;
    Unlink(item);
    Release(item);
    if (selectionInside) selected_ = owner;
}

void MemoryTreeView::RemoveAll() {
    // Slots keep their generation, so that no handle of the old tree comes back to life.
    freeSlots_.clear();
    for (std::uint32_t slot = 0; slot < nodes_.size(); ++slot) {
        nodes_[slot].live = false;
        nodes_[slot].label = std::string();
        freeSlots_.push_back(slot);
    }
    firstTop_ = lastTop_ = selected_ = kNoItem;
    topCount_ = 0;
    liveCount_ = 0;
}

// This and the accessors below accept dead handles: readers return a neutral value such as
// kNoItem, an empty label or -1 for the image, and setters do nothing.
TreeItem MemoryTreeView::Parent(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->parent : kNoItem;
}
TreeItem MemoryTreeView::FirstChild(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->first : kNoItem;
}
TreeItem MemoryTreeView::NextSibling(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->next : kNoItem;
}
std::string MemoryTreeView::Label(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->label : std::string();
}
void MemoryTreeView::SetLabel(TreeItem item, std::string_view label) {
    // Changes the text only; an item placed by sorted insertion is not moved to suit its new
    // label.
    if (Node *node = Find(item)) node->label.assign(label);
}
int MemoryTreeView::Image(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->image : -1;
}
void MemoryTreeView::SetImage(TreeItem item, int image) {
    if (Node *node = Find(item)) node->image = image;
}
std::uint32_t MemoryTreeView::Flags(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->flags : 0;
}
void MemoryTreeView::SetFlags(TreeItem item, std::uint32_t flags) {
    if (Node *node = Find(item)) node->flags = flags;
}
void MemoryTreeView::Expand(TreeItem item) {
    if (Node *node = Find(item)) node->expanded = true;
}
void MemoryTreeView::Collapse(TreeItem item) {
    // The selection is left alone, even when it lies inside the collapsed branch.
    if (Node *node = Find(item)) node->expanded = false;
}
bool MemoryTreeView::ViewMark(TreeItem item) const {
    const Node *node = Find(item);
    return node && node->viewMark;
}
void MemoryTreeView::SetViewMark(TreeItem item, bool mark) {
    if (Node *node = Find(item)) node->viewMark = mark;
}
bool MemoryTreeView::IsExpanded(TreeItem item) const {
    const Node *node = Find(item);
    return node && node->expanded;
}
LabelStyle MemoryTreeView::GetLabelStyle(TreeItem item) const {
    const Node *node = Find(item);
    return node ? node->style : LabelStyle();
}
void MemoryTreeView::SetLabelStyle(TreeItem item, const LabelStyle &style) {
    if (Node *node = Find(item)) node->style = style;
}

void MemoryTreeView::Select(TreeItem item) {
    // A dead handle clears the selection. Otherwise each ancestor is expanded so that the item can
    // be seen, but the item's own state is not changed.
    selected_ = Find(item) ? item : kNoItem;
    for (TreeItem up = Parent(selected_); up != kNoItem; up = Parent(up))
        Find(up)->expanded = true;
}

void MemoryTreeView::SortChildren(TreeItem parent, const FlagOrder &before) {
    // kNoItem resolves to no node, so the top level is not sorted by this method.
    if (!Find(parent)) return;
    std::vector<TreeItem> children;
    for (TreeItem child = Find(parent)->first; child != kNoItem; child = Find(child)->next)
        children.push_back(child);
    // Stable, so children whose flags rank equal keep their order. before must be a strict
    // ordering: false for two equal flags.
    std::stable_sort(children.begin(), children.end(),
                     [&](TreeItem a, TreeItem b) { return before(Find(a)->flags, Find(b)->flags); });
    // All children are taken out first and then appended in sorted order. Their handles, subtrees
    // and the selection stay valid, as only sibling links change.
    for (TreeItem child : children)
        Unlink(child);
    for (TreeItem child : children)
        Link(parent, kNoItem, child);
}

} // namespace velmora::ui
