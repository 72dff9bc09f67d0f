// The widget half of the on-screen tree view. Selection and expansion have one truth, the
// store: the caller's changes go to the store and then to the view; the user's changes (clicks,
// keys) come back from the view's signals. While the caller's change is being carried into the
// view, the view's echo of it is ignored.
#include "vui/qt_tree_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include "tree_model.h"

namespace velmora::ui {
namespace {

QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

// Draws each label with the weight and colour of its style; a selected item keeps the
// selection's colours only while the tree has the focus (without it, the label is drawn as an
// unselected one, in its own colours).
class LabelDelegate final : public QStyledItemDelegate {
  public:
    LabelDelegate(QtTreeView::Impl &impl, QObject *parent) : QStyledItemDelegate(parent), impl_(impl) {}

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

  private:
    QtTreeView::Impl &impl_;
};

class TreeWidget final : public QTreeView {
  public:
    TreeWidget(QtTreeView::Impl &impl, QWidget *parent) : QTreeView(parent), impl_(impl) {}
    void RelayoutLater() { scheduleDelayedItemsLayout(); }

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void RequestContextForSelection();
    QtTreeView::Impl &impl_;
};

struct QtTreeView::Impl {
    Impl(QtTreeView &owner, MemoryTreeView &store, QWidget *parent)
        : owner(owner), store(store), model(store), widget(new TreeWidget(*this, parent)) {
        widget->setHeaderHidden(true);
        widget->setUniformRowHeights(true);
        widget->setRootIsDecorated(true);
        widget->setItemsExpandable(true);
        widget->setExpandsOnDoubleClick(false);
        widget->setSelectionMode(QAbstractItemView::SingleSelection);
        widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        widget->setIconSize(QSize(16, 16));
        widget->setItemDelegate(new LabelDelegate(*this, widget));
        widget->setModel(&model);
        // The column is as wide as the widest label shown (a horizontal scroll bar then reaches
        // long labels), measured once per event-loop turn after changes rather than by a header
        // that resizes to its contents, which measures on every change.
        widget->header()->setStretchLastSection(false);
        widthTimer.setSingleShot(true);
        QObject::connect(&widthTimer, &QTimer::timeout, widget,
                         [this] { widget->resizeColumnToContents(0); });
        auto measureLater = [this] { widthTimer.start(0); };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, widget, measureLater);
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, widget, measureLater);
        QObject::connect(&model, &QAbstractItemModel::dataChanged, widget, measureLater);
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, widget, measureLater);
        QObject::connect(&model, &QAbstractItemModel::modelReset, widget, measureLater);
        links.push_back(QObject::connect(widget, &QTreeView::expanded, widget, measureLater));
        links.push_back(QObject::connect(widget, &QTreeView::collapsed, widget, measureLater));
        links.push_back(QObject::connect(widget, &QTreeView::expanded, [this](const QModelIndex &index) {
            if (!echoing) this->store.Expand(TreeModel::ItemOf(index));
        }));
        links.push_back(QObject::connect(widget, &QTreeView::collapsed, [this](const QModelIndex &index) {
            if (!echoing) this->store.Collapse(TreeModel::ItemOf(index));
        }));
        // The selection, not the current index: a view that gets the focus makes its first row
        // current without selecting it, and a tree without a selection keeps none.
        links.push_back(
            QObject::connect(widget->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
                if (echoing) return;
                QModelIndexList chosen = widget->selectionModel()->selectedIndexes();
                this->store.Select(chosen.isEmpty() ? kNoItem : TreeModel::ItemOf(chosen.front()));
            }));
    }

    // A widget given a parent outlives this object: nothing of it may call back here then.
    ~Impl() {
        for (const QMetaObject::Connection &link : links)
            QObject::disconnect(link);
    }

    // Carries the store's selection into the view.
    void ShowSelection() {
        Echo guard(*this);
        TreeItem item = store.Selected();
        QModelIndex index = model.Reveal(item);
        if (!index.isValid()) {
            widget->selectionModel()->clearSelection();
            widget->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
            return;
        }
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            widget->expand(up);
        widget->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        widget->scrollTo(index);
    }

    bool Activate(TreeItem item) { return item != kNoItem && activated && activated(item); }

    struct Echo {
        explicit Echo(Impl &impl) : impl(impl), was(impl.echoing) { impl.echoing = true; }
        ~Echo() { impl.echoing = was; }
        Impl &impl;
        bool was;
    };

    QtTreeView &owner;
    MemoryTreeView &store;
    TreeModel model;
    TreeWidget *widget;
    bool echoing = false;
    Styler styler;
    QTimer widthTimer;
    std::vector<QMetaObject::Connection> links;
    std::function<void(TreeItem, QPoint)> contextRequest;
    std::function<bool(TreeItem)> activated;
};

void LabelDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    TreeItem item = TreeModel::ItemOf(index);
    bool focused = impl_.widget->hasFocus();
    if ((option->state & QStyle::State_Selected) && focused) return;
    option->state &= ~QStyle::State_Selected;
    LabelStyle style = impl_.store.GetLabelStyle(item);
    if (impl_.styler) style = impl_.styler(item, style);
    option->font.setBold(style.bold);
    if (style.rgb) option->palette.setColor(QPalette::Text, ColourOf(*style.rgb));
}

void TreeWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        TreeItem item = TreeModel::ItemOf(indexAt(event->position().toPoint()));
        if (item != kNoItem && impl_.contextRequest)
            impl_.contextRequest(item, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TreeWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) return event->accept();
    QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && impl_.Activate(TreeModel::ItemOf(index))) return event->accept();
    QTreeView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton) setExpanded(index, !isExpanded(index));
}

void TreeWidget::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) RequestContextForSelection();
    // A mouse's context event follows the right button press, which asked already.
}

void TreeWidget::RequestContextForSelection() {
    QModelIndex index = currentIndex();
    if (!index.isValid() || !impl_.contextRequest) return;
    scrollTo(index);
    impl_.contextRequest(TreeModel::ItemOf(index), viewport()->mapToGlobal(visualRect(index).bottomLeft()));
}

void TreeWidget::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        if (!impl_.Activate(TreeModel::ItemOf(currentIndex())))
            setExpanded(currentIndex(), !isExpanded(currentIndex()));
        return event->accept();
    }
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        RequestContextForSelection();
        return event->accept();
    }
    QTreeView::keyPressEvent(event);
}

QtTreeView::QtTreeView(QWidget *parent) : impl_(std::make_unique<Impl>(*this, store_, parent)) {}

// The widget goes with this object even when it has a parent: it calls back into it.
QtTreeView::~QtTreeView() {
    delete impl_->widget;
}

QTreeView *QtTreeView::Widget() const {
    return impl_->widget;
}

TreeItem QtTreeView::Insert(TreeItem parent, InsertPlace place, TreeItem after, std::string_view label,
                            int image, std::uint32_t flags) {
    Impl::Echo guard(*impl_);
    bool branchChanged = false;
    TreeItem item = impl_->model.Insert(parent, place, after, label, image, flags, branchChanged);
    if (branchChanged) impl_->widget->RelayoutLater();
    return item;
}

void QtTreeView::Remove(TreeItem item) {
    TreeItem selectedBefore = store_.Selected();
    {
        Impl::Echo guard(*impl_);
        bool branchChanged = false;
        impl_->model.Remove(item, branchChanged);
        if (branchChanged) impl_->widget->RelayoutLater();
    }
    if (store_.Selected() != selectedBefore ||
        store_.Selected() != TreeModel::ItemOf(impl_->widget->currentIndex()))
        impl_->ShowSelection();
}

void QtTreeView::RemoveAll() {
    Impl::Echo guard(*impl_);
    impl_->model.RemoveAll();
}

void QtTreeView::SetLabel(TreeItem item, std::string_view label) {
    store_.SetLabel(item, label);
    impl_->model.ItemChanged(item);
}

void QtTreeView::SetImage(TreeItem item, int image) {
    store_.SetImage(item, image);
    impl_->model.ItemChanged(item);
}

void QtTreeView::SetFlags(TreeItem item, std::uint32_t flags) {
    store_.SetFlags(item, flags);
    impl_->model.ItemChanged(item);
}

void QtTreeView::SetLabelStyle(TreeItem item, const LabelStyle &style) {
    store_.SetLabelStyle(item, style);
    impl_->model.ItemChanged(item);
}

void QtTreeView::Expand(TreeItem item) {
    if (!store_.IsLive(item)) return;
    store_.Expand(item);
    Impl::Echo guard(*impl_);
    QModelIndex index = impl_->model.Reveal(item);
    if (index.isValid()) impl_->widget->expand(index);
}

void QtTreeView::Select(TreeItem item) {
    store_.Select(item);
    impl_->ShowSelection();
}

void QtTreeView::SortChildren(TreeItem parent, const FlagOrder &before) {
    Impl::Echo guard(*impl_);
    impl_->model.SortChildren(parent, before);
}

TreeItem QtTreeView::ItemAt(QPoint viewportPoint) const {
    return TreeModel::ItemOf(impl_->widget->indexAt(viewportPoint));
}

QRect QtTreeView::ItemRect(TreeItem item) const {
    QModelIndex index = impl_->model.IndexOf(item);
    return index.isValid() ? impl_->widget->visualRect(index) : QRect();
}

TreeItem QtTreeView::FirstVisible() const {
    return ItemAt(QPoint(1, 1));
}

void QtTreeView::SetStyler(Styler styler) {
    impl_->styler = std::move(styler);
    impl_->widget->viewport()->update();
}

void QtTreeView::OnContextRequest(std::function<void(TreeItem, QPoint)> handler) {
    impl_->contextRequest = std::move(handler);
}

void QtTreeView::OnActivated(std::function<bool(TreeItem)> handler) {
    impl_->activated = std::move(handler);
}

} // namespace velmora::ui
