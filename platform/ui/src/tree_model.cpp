/*
 * Presents the store's tree to Qt as a one-column model and wraps changes to the store in the
 * notifications Qt expects. A read turns an index into its handle and asks the store; finding an
 * item's row goes through rows_, a cache filled on demand. A change below a fetched parent runs
 * between a begin and an end call, with the cache patched or dropped in between, while one below
 * an unfetched parent goes to the store without a row notification. Changes to child lists have to
 * pass through here, because nothing else brings the cached rows up to date.
 */
#include "tree_model.h"

#include <QPixmap>

#include "vui/tree_images.h"

namespace velmora::ui {

TreeModel::TreeModel(MemoryTreeView &store) : store_(store) {
    for (int i = 0; i < kTreeImageCount; ++i)
        icons_.emplace_back(QPixmap::fromImage(TreeImage(i)));
}

// One walk over the sibling chain fills both directions: if items[2] is x, then rowOf[x] is 2. The
// reference stays valid until the parent's entry is erased, since an unordered_map does not move
// its elements.
TreeModel::Rows &TreeModel::RowsOf(TreeItem parent) const {
    auto found = rows_.find(parent);
    if (found != rows_.end()) return found->second;
    Rows &rows = rows_[parent];
    int row = 0;
    for (TreeItem child = parent == kNoItem ? store_.Root() : store_.FirstChild(parent); child != kNoItem;
         child = store_.NextSibling(child)) {
        rows.items.push_back(child);
        rows.rowOf.emplace(child, row++);
    }
    return rows;
}

// The first call for a parent costs a walk over all its children, later ones a hash lookup. The
// answer is -1 when the store does not list the item under its parent.
int TreeModel::RowOf(TreeItem item) const {
    const Rows &rows = RowsOf(store_.Parent(item));
    auto found = rows.rowOf.find(item);
    return found == rows.rowOf.end() ? -1 : found->second;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const {
    TreeItem owner = ItemOf(parent);
    if (column != 0 || row < 0 || !IsFetched(owner)) return {};
    const Rows &rows = RowsOf(owner);
    if (row >= static_cast<int>(rows.items.size())) return {};
    return createIndex(row, 0, quintptr(rows.items[row]));
}

QModelIndex TreeModel::parent(const QModelIndex &child) const {
    TreeItem owner = store_.Parent(ItemOf(child));
    if (owner == kNoItem) return {};
    return createIndex(RowOf(owner), 0, quintptr(owner));
}

int TreeModel::rowCount(const QModelIndex &parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0) return 0;
    TreeItem owner = ItemOf(parent);
    // Zero before the fetch, while hasChildren() may already say yes: that pair lets the view draw
    // a branch mark and ask for the rows later.
    return IsFetched(owner) ? store_.ChildCount(owner) : 0;
}

bool TreeModel::hasChildren(const QModelIndex &parent) const {
    return store_.ChildCount(ItemOf(parent)) > 0;
}

bool TreeModel::canFetchMore(const QModelIndex &parent) const {
    TreeItem owner = ItemOf(parent);
    // The middle condition covers the time inside fetchMore() when the rows are announced but the
    // view mark is not yet set.
    return !IsFetched(owner) && !(fetching_ && *fetching_ == owner) && store_.ChildCount(owner) > 0;
}

void TreeModel::fetchMore(const QModelIndex &parent) {
    TreeItem owner = ItemOf(parent);
    if (!canFetchMore(parent)) return;
    // Whoever hears the announcement may ask to fetch again (Qt's model checker does): the
    // rows are on their way already.
    fetching_ = owner;
    int count = store_.ChildCount(owner);
    // canFetchMore() has made sure that count is at least 1, so three children are announced as
    // rows 0 to 2.
    beginInsertRows(parent, 0, count - 1);
    // Set between the two calls, because rowCount() must still answer 0 while beginInsertRows()
    // informs its listeners and the full count once endInsertRows() does.
    store_.SetViewMark(owner, true);
    // Insert() does not patch rows below an unfetched parent, so an array built earlier could lack
    // children.
    rows_.erase(owner);
    // Reset before endInsertRows(), whose listeners may fetch another item and use the same
    // member.
    fetching_.reset();
    endInsertRows();
}

QVariant TreeModel::data(const QModelIndex &index, int role) const {
    TreeItem item = ItemOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(store_.Label(item));
    case Qt::DecorationRole: {
        int image = store_.Image(item);
        if (image >= 0 && image < static_cast<int>(icons_.size())) return icons_[image];
        return {};
    }
    default:
        return {};
    }
}

// An index needs the whole path to be fetched: the first line checks the item's own parent, the
// loop the parents of its ancestors up to the top level.
QModelIndex TreeModel::IndexOf(TreeItem item) const {
    if (!store_.IsLive(item) || !IsFetched(store_.Parent(item))) return {};
    TreeItem owner = store_.Parent(item);
    for (TreeItem up = owner; up != kNoItem; up = store_.Parent(up))
        if (!IsFetched(store_.Parent(up))) return {};
    return createIndex(RowOf(item), 0, quintptr(item));
}

QModelIndex TreeModel::Reveal(TreeItem item) {
    if (!store_.IsLive(item)) return {};
    std::vector<TreeItem> chain;
    for (TreeItem up = store_.Parent(item); up != kNoItem; up = store_.Parent(up))
        chain.push_back(up);
    // Collected from the item upwards, fetched from the top down, so that Qt knows the rows of a
    // parent before those of its children are announced.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        if (!IsFetched(*at)) fetchMore(createIndex(RowOf(*at), 0, quintptr(*at)));
    return IndexOf(item);
}

TreeItem TreeModel::Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label,
                           int image, std::uint32_t flags, bool &branchChanged) {
    branchChanged = false;
    if (!IsFetched(parent)) { // also a dead parent, which the store refuses
        // Most items that get a first child are not on screen: their own parent is unfetched,
        // which one look tells.
        branchChanged =
            store_.ChildCount(parent) == 0 && IsFetched(store_.Parent(parent)) && IndexOf(parent).isValid();
        // branchChanged was worked out before this call, since afterwards the child count is no
        // longer 0.
        return store_.Insert(parent, place, after, label, image, flags);
    }
    // Qt must hear the row before the store changes, so the store is asked which sibling will
    // follow the new item. If that one is at row 2, the new item gets row 2 and the sibling moves
    // to 3; with none following, the row is the present child count.
    TreeItem before = store_.InsertionPoint(parent, place, after, label);
    int row = before == kNoItem ? store_.ChildCount(parent) : RowOf(before);
    beginInsertRows(parent == kNoItem ? QModelIndex() : IndexOf(parent), row, row);
    TreeItem item = store_.Insert(parent, place, after, label, image, flags);
    // Without a cached array there is nothing to patch: the next RowsOf() reads the new item from
    // the store. Otherwise the rows from the new one on are renumbered.
    if (auto found = rows_.find(parent); found != rows_.end()) {
        Rows &rows = found->second;
        rows.items.insert(rows.items.begin() + row, item);
        for (int at = row; at < static_cast<int>(rows.items.size()); ++at)
            rows.rowOf[rows.items[at]] = at;
    }
    endInsertRows();
    return item;
}

// Removing an item also kills its descendants, which may have arrays of their own. The top level's
// entry is keyed by kNoItem, which is not an item, and stays.
void TreeModel::ForgetDeadItems() {
    for (auto at = rows_.begin(); at != rows_.end();)
        at = at->first == kNoItem || store_.IsLive(at->first) ? std::next(at) : rows_.erase(at);
}

void TreeModel::Remove(TreeItem item, bool &branchChanged) {
    branchChanged = false;
    if (!store_.IsLive(item)) return;
    // Read before the removal, after which the handle no longer leads to its parent.
    TreeItem owner = store_.Parent(item);
    if (!IsFetched(owner)) {
        store_.Remove(item);
        ForgetDeadItems();
        // The owner had at least this child, so a count of 0 now means that it has just lost its
        // last one.
        branchChanged = store_.ChildCount(owner) == 0 && IndexOf(owner).isValid();
        return;
    }
    int row = RowOf(item);
    beginRemoveRows(owner == kNoItem ? QModelIndex() : IndexOf(owner), row, row);
    store_.Remove(item);
    rows_.erase(owner);
    ForgetDeadItems();
    endRemoveRows();
}

void TreeModel::RemoveAll() {
    beginResetModel();
    store_.RemoveAll();
    rows_.clear();
    endResetModel();
}

void TreeModel::ItemChanged(TreeItem item) {
    // An item Qt does not see has no index, so nothing is announced; its data is read from the
    // store when it is shown.
    QModelIndex index = IndexOf(item);
    if (index.isValid()) emit dataChanged(index, index);
}

void TreeModel::SortChildren(TreeItem parent, const TreeView::FlagOrder &before) {
    if (!store_.IsLive(parent)) return;
    if (!IsFetched(parent)) {
        store_.SortChildren(parent, before);
        return;
    }
    QPersistentModelIndex parentIndex(IndexOf(parent));
    emit layoutAboutToBeChanged({parentIndex}, QAbstractItemModel::VerticalSortHint);
    QModelIndexList moved;
    // Persistent indexes, such as those of the selection, store a row number. The ones below this
    // parent are collected after the announcement, because its listeners may have created some.
    for (const QModelIndex &index : persistentIndexList())
        if (store_.Parent(ItemOf(index)) == parent) moved.push_back(index);
    store_.SortChildren(parent, before);
    rows_.erase(parent);
    QModelIndexList now;
    // The handle survives the sort and only the row differs: an index with row 0 may become one
    // with row 2 and the same internalId.
    for (const QModelIndex &index : moved)
        now.push_back(createIndex(RowOf(ItemOf(index)), 0, index.internalId()));
    changePersistentIndexList(moved, now);
    emit layoutChanged({parentIndex}, QAbstractItemModel::VerticalSortHint);
}

} // namespace velmora::ui
