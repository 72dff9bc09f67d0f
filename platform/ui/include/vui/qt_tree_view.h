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
    QTreeView *widget() const;

    TreeItem insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label, int image,
                    std::uint32_t flags) override;
    void remove(TreeItem item) override;
    void removeAll() override;

    TreeItem root() const override { return store_.root(); }
    TreeItem parent(TreeItem item) const override { return store_.parent(item); }
    TreeItem firstChild(TreeItem item) const override { return store_.firstChild(item); }
    TreeItem nextSibling(TreeItem item) const override { return store_.nextSibling(item); }
    bool isLive(TreeItem item) const override { return store_.isLive(item); }

    std::string label(TreeItem item) const override { return store_.label(item); }
    void setLabel(TreeItem item, std::string_view label) override;
    int image(TreeItem item) const override { return store_.image(item); }
    void setImage(TreeItem item, int image) override;
    std::uint32_t flags(TreeItem item) const override { return store_.flags(item); }
    void setFlags(TreeItem item, std::uint32_t flags) override;
    LabelStyle labelStyle(TreeItem item) const override { return store_.labelStyle(item); }
    void setLabelStyle(TreeItem item, const LabelStyle &style) override;

    void expand(TreeItem item) override;
    bool isExpanded(TreeItem item) const override { return store_.isExpanded(item); }
    void select(TreeItem item) override;
    TreeItem selected() const override { return store_.selected(); }

    void sortChildren(TreeItem parent, const FlagOrder &before) override;

    // Where items are on screen (viewport coordinates). An item hidden under a collapsed
    // ancestor has an empty rectangle.
    TreeItem itemAt(QPoint viewportPoint) const;
    QRect itemRect(TreeItem item) const;
    TreeItem firstVisible() const;

    // Consulted for every label painted, with the item's stored style: the caller can make the
    // weight and colour depend on what it knows at paint time.
    using Styler = std::function<LabelStyle(TreeItem item, const LabelStyle &stored)>;
    void setStyler(Styler styler);

    // The user's actions. A context request comes from a right button press on an item (the
    // item is not selected first: the handler decides) or from the context menu key on the
    // selection; the point is on the screen. Activation is a double click or Return; a handler
    // that answers false leaves the view's own reaction (expanding or collapsing) to happen.
    void onContextRequest(std::function<void(TreeItem item, QPoint globalPoint)> handler);
    void onActivated(std::function<bool(TreeItem item)> handler);

    struct Impl;

  private:
    MemoryTreeView store_;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora::ui
