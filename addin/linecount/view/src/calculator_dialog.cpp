// The Code Line Calculator dialog on screen. The worker tells the listener after every row; the
// listener posts one queued call to the dialog unless one is waiting already, and that call takes
// every row added since (Rows(first)) into the list in one insertion, then refreshes Save, the
// status line and the progress bar. The dialog's thread therefore never waits for the worker while
// it counts, and a count of thousands of files costs as many list insertions as event-loop turns,
// not one per row. Closing the dialog (Cancel, Escape, the close box, or destroying it) cancels the
// calculator, which stops and joins the worker and deletes the report; the destructor does so
// before the object goes, so no queued call can reach a dead dialog.
//
// - Save is disabled until the report is complete (the core's CanSave): "Save does nothing" without
//   a report is shown as a button that cannot be pressed. Return (the dialog's OK) on a dialog
//   without a report does nothing either.
// - Prompts of the calculator (the save dialog, message boxes) open over the window that was active
//   when the command ran; F1 goes to the add-in's one help viewer, which outlives the dialog.
// - A row of a file that was not counted is shown in dark red; every name has its full text as a
//   tooltip, since the first column is 150 pixels wide.
#include "lumbrix/linecount_view/calculator_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora::lumbrix::linecount {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsTotal(RowKind kind) {
    return kind == RowKind::ProjectTotal || kind == RowKind::SolutionTotal;
}

bool IsName(RowKind kind) {
    return kind == RowKind::ProjectName || kind == RowKind::SolutionName;
}

QTreeWidgetItem *ItemOf(const Row &row) {
    auto *item = new QTreeWidgetItem;
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        const int c = static_cast<int>(column);
        item->setText(c, ToQString(row.cells[column]));
        if (column > 0) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    item->setToolTip(0, ToQString(row.cells[0])); // the column is narrow for a reason not counted
    if (IsName(row.kind) || IsTotal(row.kind)) {
        QFont font = item->font(0);
        font.setBold(true);
        for (int c = 0; c < static_cast<int>(kColumnCount); ++c)
            item->setFont(c, font);
    }
    if (row.kind == RowKind::UncountedFile) item->setForeground(0, QColor(0xB0, 0x00, 0x00));
    return item;
}

} // namespace

CalculatorDialog::CalculatorDialog(CountPlan plan, ui::UiServices &ui, QWidget *parent)
    : QDialog(parent), ui_(ui), model_(std::move(plan), ui) {
    setWindowTitle(ToQString(kDialogTitle));
    setModal(true);
    Build();
    BindModel();
}

CalculatorDialog::~CalculatorDialog() {
    // The worker announces rows to this dialog: it is stopped before the dialog goes.
    model_.Calculator().Cancel();
    ui::DialogModel &dialog = model_.Dialog();
    dialog.fieldChanged = nullptr;
    dialog.ended = nullptr;
    dialog.helpWanted = nullptr;
}

void CalculatorDialog::Build() {
    list_ = new QTreeWidget(this);
    list_->setObjectName("list");
    list_->setColumnCount(static_cast<int>(kColumnCount));
    QStringList titles;
    for (const Column &column : kColumns)
        titles << ToQString(column.title);
    list_->setHeaderLabels(titles);
    for (std::size_t c = 0; c < kColumnCount; ++c)
        list_->header()->resizeSection(static_cast<int>(c), kColumns[c].width);
    list_->header()->setStretchLastSection(false);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);

    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(14);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    save_ = new QPushButton(ToQString(kSaveButton), this);
    save_->setDefault(true);
    save_->setEnabled(false);
    cancel_ = new QPushButton(ToQString(kCancelButton), this);
    connect(save_, &QPushButton::clicked, this, [this] { model_.Dialog().UserPress(kSaveField); });
    connect(cancel_, &QPushButton::clicked, this, &CalculatorDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    int width = 0;
    for (const Column &column : kColumns)
        width += column.width;
    resize(width + 48, 440);
}

void CalculatorDialog::BindModel() {
    ui::DialogModel &dialog = model_.Dialog();
    dialog.fieldChanged = [this](int id) { ShowField(id); };
    dialog.ended = [this](ui::DialogResult result) {
        QDialog::done(result == ui::DialogResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    };
    dialog.helpWanted = [this](const std::string &page) { ui_.ShowHelp(page); };
    model_.SetListener(&listener_);
}

void CalculatorDialog::Listener::CountChanged(const CountProgress &progress) {
    dialog_.AnnounceProgress();
    if (observer) observer->CountChanged(progress);
}

// On the worker thread: one queued call at a time; it takes every row that came meanwhile.
void CalculatorDialog::AnnounceProgress() {
    if (announced_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            announced_.store(false);
            TakeNewRows();
        },
        Qt::QueuedConnection);
}

void CalculatorDialog::TakeNewRows() {
    const std::vector<Row> rows = model_.Calculator().Rows(rowsShown_);
    if (!rows.empty()) {
        QList<QTreeWidgetItem *> items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        for (const Row &row : rows)
            items << ItemOf(row);
        list_->addTopLevelItems(items);
        rowsShown_ += rows.size();
    }
    model_.Refresh();
    ShowProgress();
}

void CalculatorDialog::ShowProgress() {
    const CountProgress progress = model_.Calculator().Progress();
    progress_->setVisible(progress.state == CountState::Counting);
    progress_->setRange(0, static_cast<int>(std::max<std::size_t>(progress.filesTotal, 1)));
    progress_->setValue(static_cast<int>(progress.filesDone));
}

void CalculatorDialog::ShowField(int id) {
    const ui::Field &field = model_.Dialog().GetField(id);
    if (id == kSaveField) save_->setEnabled(field.enabled);
    if (id == kStatusField) status_->setText(ToQString(field.text));
}

ui::DialogResult CalculatorDialog::Run() {
    ui::DialogModel &dialog = model_.Dialog();
    dialog.Start();
    TakeNewRows();
    if (!dialog.Result()) exec();
    return dialog.Result().value_or(ui::DialogResult::Cancel);
}

void CalculatorDialog::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        model_.Dialog().UserHelp();
        return event->accept();
    }
    QDialog::keyPressEvent(event);
}

void CalculatorDialog::accept() {
    model_.Dialog().UserOk();
}

void CalculatorDialog::reject() {
    model_.Dialog().UserCancel();
}

} // namespace velmora::lumbrix::linecount
