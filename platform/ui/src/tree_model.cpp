#include "tree_model.h"

#include <QPixmap>

#include "vui/tree_images.h"

namespace velmora::ui {

TreeModel::TreeModel(MemoryTreeView &store) : store_(store) {
    for (int i = 0; i < kTreeImageCount; ++i)
        icons_.emplace_back(QPixmap::fromImage(treeImage(i)));
}

TreeModel::Rows &TreeModel::rowsOf(TreeItem parent) const {
    auto found = rows_.find(parent);
    if (found != rows_.end()) return found->second;
    Rows &rows = rows_[parent];
    int row = 0;
    for (TreeItem child = parent == kNoItem ? store_.root() : store_.firstChild(parent); child != kNoItem;
         child = store_.nextSibling(child)) {
        rows.items.push_back(child);
        rows.rowOf.emplace(child, row++);
    }
    return rows;
}

int TreeModel::rowOf(TreeItem item) const {
    const Rows &rows = rowsOf(store_.parent(item));
    auto found = rows.rowOf.find(item);
    return found == rows.rowOf.end() ? -1 : found->second;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const {
    TreeItem owner = itemOf(parent);
    if (column != 0 || row < 0 || !isFetched(owner)) return {};
    const Rows &rows = rowsOf(owner);
    if (row >= static_cast<int>(rows.items.size())) return {};
    return createIndex(row, 0, quintptr(rows.items[row]));
}

QModelIndex TreeModel::parent(const QModelIndex &child) const {
    TreeItem owner = store_.parent(itemOf(child));
    if (owner == kNoItem) return {};
    return createIndex(rowOf(owner), 0, quintptr(owner));
}

int TreeModel::rowCount(const QModelIndex &parent) const {
    if (parent.column() > 0) return 0;
    TreeItem owner = itemOf(parent);
    return isFetched(owner) ? store_.childCount(owner) : 0;
}

bool TreeModel::hasChildren(const QModelIndex &parent) const {
    return store_.childCount(itemOf(parent)) > 0;
}

bool TreeModel::canFetchMore(const QModelIndex &parent) const {
    TreeItem owner = itemOf(parent);
    return !isFetched(owner) && !(fetching_ && *fetching_ == owner) && store_.childCount(owner) > 0;
}

void TreeModel::fetchMore(const QModelIndex &parent) {
    TreeItem owner = itemOf(parent);
    if (!canFetchMore(parent)) return;
    // Whoever hears the announcement may ask to fetch again (Qt's model checker does): the
    // rows are on their way already.
    fetching_ = owner;
    int count = store_.childCount(owner);
    beginInsertRows(parent, 0, count - 1);
    store_.setViewMark(owner, true);
    rows_.erase(owner);
    fetching_.reset();
    endInsertRows();
}

QVariant TreeModel::data(const QModelIndex &index, int role) const {
    TreeItem item = itemOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(store_.label(item));
    case Qt::DecorationRole: {
        int image = store_.image(item);
        if (image >= 0 && image < static_cast<int>(icons_.size())) return icons_[image];
        return {};
    }
    default:
        return {};
    }
}

QModelIndex TreeModel::indexOf(TreeItem item) const {
    if (!store_.isLive(item) || !isFetched(store_.parent(item))) return {};
    TreeItem owner = store_.parent(item);
    for (TreeItem up = owner; up != kNoItem; up = store_.parent(up))
        if (!isFetched(store_.parent(up))) return {};
    return createIndex(rowOf(item), 0, quintptr(item));
}

QModelIndex TreeModel::reveal(TreeItem item) {
    if (!store_.isLive(item)) return {};
    std::vector<TreeItem> chain;
    for (TreeItem up = store_.parent(item); up != kNoItem; up = store_.parent(up))
        chain.push_back(up);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        if (!isFetched(*at)) fetchMore(createIndex(rowOf(*at), 0, quintptr(*at)));
    return indexOf(item);
}

TreeItem TreeModel::insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label,
                           int image, std::uint32_t flags, bool &branchChanged) {
    branchChanged = false;
    if (!isFetched(parent)) { // also a dead parent, which the store refuses
        // Most items that get a first child are not on screen: their own parent is unfetched,
        // which one look tells.
        branchChanged =
            store_.childCount(parent) == 0 && isFetched(store_.parent(parent)) && indexOf(parent).isValid();
        return store_.insert(parent, place, after, label, image, flags);
    }
    TreeItem before = store_.insertionPoint(parent, place, after, label);
    int row = before == kNoItem ? store_.childCount(parent) : rowOf(before);
    beginInsertRows(parent == kNoItem ? QModelIndex() : indexOf(parent), row, row);
    TreeItem item = store_.insert(parent, place, after, label, image, flags);
    if (auto found = rows_.find(parent); found != rows_.end()) {
        Rows &rows = found->second;
        rows.items.insert(rows.items.begin() + row, item);
        for (int at = row; at < static_cast<int>(rows.items.size()); ++at)
            rows.rowOf[rows.items[at]] = at;
    }
    endInsertRows();
    return item;
}

void TreeModel::forgetDeadItems() {
    for (auto at = rows_.begin(); at != rows_.end();)
        at = at->first == kNoItem || store_.isLive(at->first) ? std::next(at) : rows_.erase(at);
}

void TreeModel::remove(TreeItem item, bool &branchChanged) {
    branchChanged = false;
    if (!store_.isLive(item)) return;
    TreeItem owner = store_.parent(item);
    if (!isFetched(owner)) {
        store_.remove(item);
        forgetDeadItems();
        branchChanged = store_.childCount(owner) == 0 && indexOf(owner).isValid();
        return;
    }
    int row = rowOf(item);
    beginRemoveRows(owner == kNoItem ? QModelIndex() : indexOf(owner), row, row);
    store_.remove(item);
    rows_.erase(owner);
    forgetDeadItems();
    endRemoveRows();
}

void TreeModel::removeAll() {
    beginResetModel();
    store_.removeAll();
    rows_.clear();
    endResetModel();
}

void TreeModel::itemChanged(TreeItem item) {
    QModelIndex index = indexOf(item);
    if (index.isValid()) emit dataChanged(index, index);
}

void TreeModel::sortChildren(TreeItem parent, const TreeView::FlagOrder &before) {
    if (!store_.isLive(parent)) return;
    if (!isFetched(parent)) {
        store_.sortChildren(parent, before);
        return;
    }
    QPersistentModelIndex parentIndex(indexOf(parent));
    emit layoutAboutToBeChanged({parentIndex}, QAbstractItemModel::VerticalSortHint);
    QModelIndexList moved;
    for (const QModelIndex &index : persistentIndexList())
        if (store_.parent(itemOf(index)) == parent) moved.push_back(index);
    store_.sortChildren(parent, before);
    rows_.erase(parent);
    QModelIndexList now;
    for (const QModelIndex &index : moved)
        now.push_back(createIndex(rowOf(itemOf(index)), 0, index.internalId()));
    changePersistentIndexList(moved, now);
    emit layoutChanged({parentIndex}, QAbstractItemModel::VerticalSortHint);
}

} // namespace velmora::ui
