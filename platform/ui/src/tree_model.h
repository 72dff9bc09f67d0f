// The Qt model over the tree view's store. Rows of an item's children are known to Qt only
// after fetchMore() on that item; until then the item answers hasChildren() but no rows, so
// items added under it cost no notification. An item's index is its handle (internalId), and
// the row of each child of a fetched item is kept in an array built when first asked for. The
// store's view mark on an item says that its children are fetched.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>

#include <optional>
#include <unordered_map>
#include <vector>

#include "vui/memory_tree_view.h"

namespace velmora::ui {

class TreeModel final : public QAbstractItemModel {
  public:
    explicit TreeModel(MemoryTreeView &store);

    // Qt's side.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &) const override { return 1; }
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role) const override;

    static TreeItem ItemOf(const QModelIndex &index) {
        return index.isValid() ? index.internalId() : kNoItem;
    }
    // The item's index, or an invalid one while an ancestor's children are not fetched.
    QModelIndex IndexOf(TreeItem item) const;
    // Fetches every ancestor of item, so that it has an index.
    QModelIndex Reveal(TreeItem item);
    bool IsFetched(TreeItem item) const { return item == kNoItem || store_.ViewMark(item); }

    // The store's changes, announced to Qt. Each answers whether an item that Qt sees but whose
    // children it has not fetched changed between having children and having none (the view
    // then has to lay out its branch marks again).
    TreeItem Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label, int image,
                    std::uint32_t flags, bool &branchChanged);
    void Remove(TreeItem item, bool &branchChanged);
    void RemoveAll();
    void ItemChanged(TreeItem item);
    void SortChildren(TreeItem parent, const TreeView::FlagOrder &before);

  private:
    struct Rows {
        std::vector<TreeItem> items;
        std::unordered_map<TreeItem, int> rowOf;
    };
    Rows &RowsOf(TreeItem parent) const;
    int RowOf(TreeItem item) const;
    void ForgetDeadItems();

    MemoryTreeView &store_;
    std::optional<TreeItem> fetching_;
    mutable std::unordered_map<TreeItem, Rows> rows_;
    std::vector<QIcon> icons_;
};

} // namespace velmora::ui
