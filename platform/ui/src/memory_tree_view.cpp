#include "vui/memory_tree_view.h"

#include "vbase/case_compare.h"

#include <algorithm>

namespace velmora::ui {
namespace {

std::uint32_t slotOf(TreeItem item) {
    return static_cast<std::uint32_t>(item & 0xFFFFFFFFu) - 1;
}
std::uint32_t generationOf(TreeItem item) {
    return static_cast<std::uint32_t>(item >> 32);
}
TreeItem handleOf(std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<TreeItem>(generation) << 32) | (static_cast<TreeItem>(slot) + 1);
}

// The order of sorted insertion: letters compare without regard to case, byte by byte.
bool sortsAfter(std::string_view a, std::string_view b) {
    return vbase::LessIgnoringCase(b, a);
}

} // namespace

MemoryTreeView::Node *MemoryTreeView::find(TreeItem item) {
    return const_cast<Node *>(static_cast<const MemoryTreeView *>(this)->find(item));
}

const MemoryTreeView::Node *MemoryTreeView::find(TreeItem item) const {
    if (item == kNoItem) return nullptr;
    std::uint32_t slot = slotOf(item);
    if (slot >= nodes_.size()) return nullptr;
    const Node &node = nodes_[slot];
    return node.live && node.generation == generationOf(item) ? &node : nullptr;
}

TreeItem MemoryTreeView::allocate() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    Node &node = nodes_[slot];
    std::uint32_t generation = node.generation + 1;
    node = Node();
    node.generation = generation;
    node.live = true;
    ++liveCount_;
    return handleOf(slot, node.generation);
}

TreeItem &MemoryTreeView::firstOf(TreeItem parent) {
    return parent == kNoItem ? firstTop_ : find(parent)->first;
}
TreeItem &MemoryTreeView::lastOf(TreeItem parent) {
    return parent == kNoItem ? lastTop_ : find(parent)->last;
}
int &MemoryTreeView::countOf(TreeItem parent) {
    return parent == kNoItem ? topCount_ : find(parent)->children;
}

int MemoryTreeView::childCount(TreeItem item) const {
    if (item == kNoItem) return topCount_;
    const Node *node = find(item);
    return node ? node->children : 0;
}

// Puts item under parent in front of `before` (kNoItem: at the end).
void MemoryTreeView::link(TreeItem parent, TreeItem before, TreeItem item) {
    Node *node = find(item);
    node->parent = parent;
    node->next = before;
    if (before == kNoItem) {
        node->prev = lastOf(parent);
        lastOf(parent) = item;
    } else {
        Node *next = find(before);
        node->prev = next->prev;
        next->prev = item;
    }
    if (node->prev == kNoItem)
        firstOf(parent) = item;
    else
        find(node->prev)->next = item;
    ++countOf(parent);
}

void MemoryTreeView::unlink(TreeItem item) {
    Node *node = find(item);
    if (node->prev == kNoItem)
        firstOf(node->parent) = node->next;
    else
        find(node->prev)->next = node->next;
    if (node->next == kNoItem)
        lastOf(node->parent) = node->prev;
    else
        find(node->next)->prev = node->prev;
    --countOf(node->parent);
    node->prev = node->next = kNoItem;
}

TreeItem MemoryTreeView::sortedPosition(TreeItem parent, std::string_view label) const {
    TreeItem child = parent == kNoItem ? firstTop_ : find(parent)->first;
    while (child != kNoItem && !sortsAfter(find(child)->label, label))
        child = find(child)->next;
    return child;
}

TreeItem MemoryTreeView::insertionPoint(TreeItem parent, InsertPlace place, TreeItem after,
                                        std::string_view label) const {
    if (parent != kNoItem && !find(parent)) return kNoItem;
    switch (place) {
    case InsertPlace::Last:
        return kNoItem;
    case InsertPlace::First:
        return parent == kNoItem ? firstTop_ : find(parent)->first;
    case InsertPlace::Sorted:
        return sortedPosition(parent, label);
    case InsertPlace::After:
        if (const Node *sibling = find(after); sibling && sibling->parent == parent) return sibling->next;
        return kNoItem;
    }
    return kNoItem;
}

TreeItem MemoryTreeView::insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label,
                                int image, std::uint32_t flags) {
    if (parent != kNoItem && !find(parent)) return kNoItem;
    TreeItem before = insertionPoint(parent, place, after, label);
    TreeItem item = allocate();
    Node *node = find(item);
    node->label.assign(label);
    node->image = image;
    node->flags = flags;
    link(parent, before, item);
    return item;
}

// Frees item and everything below it. A loop, not recursion: a tree may be as deep as the
// files it shows.
void MemoryTreeView::release(TreeItem item) {
    std::vector<TreeItem> pending{item};
    while (!pending.empty()) {
        TreeItem at = pending.back();
        pending.pop_back();
        Node *node = find(at);
        for (TreeItem child = node->first; child != kNoItem; child = find(child)->next)
            pending.push_back(child);
        if (selected_ == at) selected_ = kNoItem;
        node->live = false;
        node->label = std::string();
        freeSlots_.push_back(slotOf(at));
        --liveCount_;
    }
}

void MemoryTreeView::remove(TreeItem item) {
    if (!find(item)) return;
    TreeItem owner = find(item)->parent;
    bool selectionInside = false;
    for (TreeItem up = selected_; up != kNoItem; up = find(up)->parent)
        if (up == item) selectionInside = true;
    unlink(item);
    release(item);
    if (selectionInside) selected_ = owner;
}

void MemoryTreeView::removeAll() {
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

TreeItem MemoryTreeView::parent(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->parent : kNoItem;
}
TreeItem MemoryTreeView::firstChild(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->first : kNoItem;
}
TreeItem MemoryTreeView::nextSibling(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->next : kNoItem;
}
std::string MemoryTreeView::label(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->label : std::string();
}
void MemoryTreeView::setLabel(TreeItem item, std::string_view label) {
    if (Node *node = find(item)) node->label.assign(label);
}
int MemoryTreeView::image(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->image : -1;
}
void MemoryTreeView::setImage(TreeItem item, int image) {
    if (Node *node = find(item)) node->image = image;
}
std::uint32_t MemoryTreeView::flags(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->flags : 0;
}
void MemoryTreeView::setFlags(TreeItem item, std::uint32_t flags) {
    if (Node *node = find(item)) node->flags = flags;
}
void MemoryTreeView::expand(TreeItem item) {
    if (Node *node = find(item)) node->expanded = true;
}
void MemoryTreeView::collapse(TreeItem item) {
    if (Node *node = find(item)) node->expanded = false;
}
bool MemoryTreeView::viewMark(TreeItem item) const {
    const Node *node = find(item);
    return node && node->viewMark;
}
void MemoryTreeView::setViewMark(TreeItem item, bool mark) {
    if (Node *node = find(item)) node->viewMark = mark;
}
bool MemoryTreeView::isExpanded(TreeItem item) const {
    const Node *node = find(item);
    return node && node->expanded;
}
LabelStyle MemoryTreeView::labelStyle(TreeItem item) const {
    const Node *node = find(item);
    return node ? node->style : LabelStyle();
}
void MemoryTreeView::setLabelStyle(TreeItem item, const LabelStyle &style) {
    if (Node *node = find(item)) node->style = style;
}

void MemoryTreeView::select(TreeItem item) {
    selected_ = find(item) ? item : kNoItem;
    for (TreeItem up = parent(selected_); up != kNoItem; up = parent(up))
        find(up)->expanded = true;
}

void MemoryTreeView::sortChildren(TreeItem parent, const FlagOrder &before) {
    if (!find(parent)) return;
    std::vector<TreeItem> children;
    for (TreeItem child = find(parent)->first; child != kNoItem; child = find(child)->next)
        children.push_back(child);
    std::stable_sort(children.begin(), children.end(),
                     [&](TreeItem a, TreeItem b) { return before(find(a)->flags, find(b)->flags); });
    for (TreeItem child : children)
        unlink(child);
    for (TreeItem child : children)
        link(parent, kNoItem, child);
}

} // namespace velmora::ui
