// The tree view service on screen: a QTreeView over the items, with the ten-image list, labels
// drawn in their own weight and colour, keyboard navigation, and the user's actions (right
// click or the context menu key, double click or Return) handed to the caller.
//
// The items live in a MemoryTreeView; the widget sees them through a model that shows the
// children of an item only once the view has asked for them (when the item is expanded, or
// selected or expanded by the caller). Building a large tree therefore costs the store's work
// plus a notification per item under an item already on screen, not one per item.
#pragma once

#include <functional>
#include <memory>

#include <QPoint>
#include <QRect>

#include "vui/memory_tree_view.h"
#include "vui/tree_view.h"

class QTreeView;
class QWidget;

namespace velmora::ui {

class QtTreeView final : public TreeView {
  public:
    explicit QtTreeView(QWidget *parent = nullptr);
    ~QtTreeView() override;
    QtTreeView(const QtTreeView &) = delete;
    QtTreeView &operator=(const QtTreeView &) = delete;

    // The widget (a child of `parent` when one was given); it is deleted with this object.
    QTreeView *Widget() const;

    TreeItem Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label, int image,
                    std::uint32_t flags) override;
    void Remove(TreeItem item) override;
    void RemoveAll() override;

    TreeItem Root() const override { return store_.Root(); }
    TreeItem Parent(TreeItem item) const override { return store_.Parent(item); }
    TreeItem FirstChild(TreeItem item) const override { return store_.FirstChild(item); }
    TreeItem NextSibling(TreeItem item) const override { return store_.NextSibling(item); }
    bool IsLive(TreeItem item) const override { return store_.IsLive(item); }

    std::string Label(TreeItem item) const override { return store_.Label(item); }
    void SetLabel(TreeItem item, std::string_view label) override;
    int Image(TreeItem item) const override { return store_.Image(item); }
    void SetImage(TreeItem item, int image) override;
    std::uint32_t Flags(TreeItem item) const override { return store_.Flags(item); }
    void SetFlags(TreeItem item, std::uint32_t flags) override;
    LabelStyle GetLabelStyle(TreeItem item) const override { return store_.GetLabelStyle(item); }
    void SetLabelStyle(TreeItem item, const LabelStyle &style) override;

    void Expand(TreeItem item) override;
    bool IsExpanded(TreeItem item) const override { return store_.IsExpanded(item); }
    void Select(TreeItem item) override;
    TreeItem Selected() const override { return store_.Selected(); }

    void SortChildren(TreeItem parent, const FlagOrder &before) override;

    // Where items are on screen (viewport coordinates). An item hidden under a collapsed
    // ancestor has an empty rectangle.
    TreeItem ItemAt(QPoint viewportPoint) const;
    QRect ItemRect(TreeItem item) const;
    TreeItem FirstVisible() const;

    // Consulted for every label painted, with the item's stored style: the caller can make the
    // weight and colour depend on what it knows at paint time.
    using Styler = std::function<LabelStyle(TreeItem item, const LabelStyle &stored)>;
    void SetStyler(Styler styler);

    // The user's actions. A context request comes from a right button press on an item (the
    // item is not selected first: the handler decides) or from the context menu key on the
    // selection; the point is on the screen. Activation is a double click or Return; a handler
    // that answers false leaves the view's own reaction (expanding or collapsing) to happen.
    void OnContextRequest(std::function<void(TreeItem item, QPoint globalPoint)> handler);
    void OnActivated(std::function<bool(TreeItem item)> handler);

    struct Impl;

  private:
    MemoryTreeView store_;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora::ui
