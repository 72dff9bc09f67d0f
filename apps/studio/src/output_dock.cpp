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
    connect(choice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        ide::OutputWindowPane *shown = paneAt(index);
        text_->setPlainText(shown ? QString::fromStdString(shown->text()) : QString());
        text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
    });
    window_.setListener(this);
    sync();
}

OutputDock::~OutputDock() {
    window_.setListener(nullptr);
}

ide::OutputWindowPane *OutputDock::paneAt(int index) const {
    return window_.outputWindowPanes().item(index + 1);
}

ide::OutputWindowPane &OutputDock::pane(const std::string &name) {
    ide::OutputWindowPanes &panes = window_.outputWindowPanes();
    for (int i = 1; i <= panes.count(); ++i) {
        if (panes.item(i)->name() == name) return *panes.item(i);
    }
    ide::OutputWindowPane &made = panes.add(name);
    sync();
    return made;
}

void OutputDock::sync() {
    ide::OutputWindowPanes &panes = window_.outputWindowPanes();
    for (int i = choice_->count() + 1; i <= panes.count(); ++i) {
        choice_->addItem(QString::fromStdString(panes.item(i)->name()));
    }
}

void OutputDock::showPane(const std::string &name) {
    sync();
    const int index = choice_->findText(QString::fromStdString(name));
    if (index >= 0) choice_->setCurrentIndex(index);
}

std::string OutputDock::shownPane() const {
    return choice_->currentText().toStdString();
}

QString OutputDock::shownText() const {
    return text_->toPlainText();
}

void OutputDock::textWritten(ide::OutputWindowPane &pane, std::string_view text) {
    ide::OutputWindowPane *before = paneAt(choice_->currentIndex());
    sync();
    ide::OutputWindowPane *shown = paneAt(choice_->currentIndex());
    if (shown != before) return; // the view has just been given the pane's whole text
    const bool firstText = pane.text().size() == text.size();
    if (shown != &pane && firstText) {
        showPane(pane.name());
        return;
    }
    if (shown != &pane) return;
    QScrollBar *bar = text_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor end(text_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (atEnd) bar->setValue(bar->maximum());
}

void OutputDock::paneCleared(ide::OutputWindowPane &pane) {
    if (paneAt(choice_->currentIndex()) == &pane) text_->clear();
}

} // namespace velmora::studio
