/*
 * Shows the text of one output pane at a time, picked in a combo box, and follows the panes as
 * their listener. The combo box lists the panes in their own order, so an entry's index stands for
 * a pane. A change of index loads that pane's whole text; later writes to the shown pane are
 * appended by TextWritten. Sync adds entries for panes made since the last call and has to run
 * before a new pane can be chosen.
 */
#include "studio/output_dock.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora::studio {

OutputDock::OutputDock(ide::OutputWindow &window, QWidget *parent)
    : QWidget(parent), window_(window), choice_(new QComboBox(this)), text_(new QPlainTextEdit(this)) {
    setObjectName("output");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("Show output from:", this));
    top->addWidget(choice_, 1);
    layout->addLayout(top);
    layout->addWidget(text_, 1);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Connected before the first Sync, because adding the first entry to an empty combo box moves
    // its index from -1 to 0 and so loads pane 1.
    connect(choice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        ide::OutputWindowPane *shown = PaneAt(index);
        text_->setPlainText(shown ? QString::fromStdString(shown->Text()) : QString());
        text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
    });
    window_.SetListener(this);
    Sync();
}

OutputDock::~OutputDock() {
    // The window outlives this call and must not go on reporting to a dock that is gone.
    window_.SetListener(nullptr);
}

// Combo box entries count from 0 and panes from 1, so entry 0 is pane 1.
ide::OutputWindowPane *OutputDock::PaneAt(int index) const {
    return window_.GetOutputWindowPanes().Item(index + 1);
}

ide::OutputWindowPane &OutputDock::Pane(const std::string &name) {
    ide::OutputWindowPanes &panes = window_.GetOutputWindowPanes();
    for (int i = 1; i <= panes.Count(); ++i) {
        if (panes.Item(i)->Name() == name) return *panes.Item(i);
    }
    ide::OutputWindowPane &made = panes.Add(name);
    Sync();
    return made;
}

void OutputDock::Sync() {
    ide::OutputWindowPanes &panes = window_.GetOutputWindowPanes();
    // Starts after the panes already listed: with 2 entries and 4 panes it adds panes 3 and 4.
    for (int i = choice_->count() + 1; i <= panes.Count(); ++i) {
        choice_->addItem(QString::fromStdString(panes.Item(i)->Name()));
    }
}

void OutputDock::ShowPane(const std::string &name) {
    Sync();
    const int index = choice_->findText(QString::fromStdString(name));
    if (index >= 0) choice_->setCurrentIndex(index);
}

std::string OutputDock::ShownPane() const {
    return choice_->currentText().toStdString();
}

QString OutputDock::ShownText() const {
    return text_->toPlainText();
}

void OutputDock::TextWritten(ide::OutputWindowPane &pane, std::string_view text) {
    // Taken before Sync, which may choose the first pane and load it with the new text included;
    // appending then would show that text twice.
    ide::OutputWindowPane *before = PaneAt(choice_->currentIndex());
    Sync();
    ide::OutputWindowPane *shown = PaneAt(choice_->currentIndex());
    if (shown != before) return; // the view has just been given the pane's whole text
    // The pane holds the new text by now, so equal sizes mean it was empty before: 5 bytes written
    // into a pane of 5 are its first, into a pane of 12 they are not. Such a pane is brought to
    // the front.
    const bool firstText = pane.Text().size() == text.size();
    if (shown != &pane && firstText) {
        ShowPane(pane.Name());
        return;
    }
    if (shown != &pane) return;
    QScrollBar *bar = text_->verticalScrollBar();
    // Asked before the insertion, which raises the maximum. A user who has scrolled up to read is
    // left in place.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor end(text_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (atEnd) bar->setValue(bar->maximum());
}

void OutputDock::PaneCleared(ide::OutputWindowPane &pane) {
    if (PaneAt(choice_->currentIndex()) == &pane) text_->clear();
}

} // namespace velmora::studio
