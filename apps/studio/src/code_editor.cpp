// An editor tab on an IDE document's own QTextDocument. Typing goes into the document's buffer
// directly (the IDE layer sees it by the buffer's revision). Ctrl+Z and Ctrl+Shift+Z call
// Document::undo and redo, which wait for an open undo context, so an add-in's request is undone as
// the one step it made.
#include "studio/code_editor.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>

#include "ide/document.h"
#include "studio/cpp_highlighter.h"

namespace velmora::studio {
namespace {

// Strip beside the text that holds the line numbers. It keeps no state of its own: width and
// painting are both asked of the editor, which is also its Qt parent and so deletes it.
class LineNumberArea final : public QWidget {
  public:
    explicit LineNumberArea(CodeEditor &editor) : QWidget(&editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_.LineNumberWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent *event) override { editor_.PaintLineNumbers(event); }

  private:
    CodeEditor &editor_;
};

// The buffer is laid out as plain text, and highlighted once, whichever view shows it first.
void PrepareBuffer(QTextDocument &buffer) {
    // QPlainTextEdit refuses a document with any other kind of layout, so this has to happen
    // before setDocument(). A buffer that was prepared earlier keeps the layout it has.
    if (!qobject_cast<QPlainTextDocumentLayout *>(buffer.documentLayout()))
        buffer.setDocumentLayout(new QPlainTextDocumentLayout(&buffer));
    // The highlighter is a child of the buffer, not of the editor, so it lives as long as the text
    // does and a later view finds it here instead of adding a second one.
    if (!buffer.findChild<CppHighlighter *>(QString(), Qt::FindDirectChildrenOnly))
        new CppHighlighter(&buffer);
}

} // namespace

CodeEditor::CodeEditor(ide::Document &document, QWidget *parent)
    : QPlainTextEdit(parent), document_(document), lineNumbers_(new LineNumberArea(*this)) {
    PrepareBuffer(document.TextDocument());
    setDocument(&document.TextDocument());
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Measured after setFont(), since the width of four spaces depends on the font in use.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect &rect, int dy) { UpdateLineNumbers(rect, dy); });
    // blockCountChanged reports later changes only; the lines already in the buffer need this
    // first call.
    UpdateMargin();
}

int CodeEditor::LineNumberWidth() const {
    int digits = 1;
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void CodeEditor::UpdateMargin() {
    setViewportMargins(LineNumberWidth(), 0, 0, 0);
}

// A nonzero dy means the view scrolled, so the painted numbers are moved along by as many pixels;
// otherwise just the rows of the changed rectangle are repainted.
void CodeEditor::UpdateLineNumbers(const QRect &rect, int dy) {
    if (dy != 0)
        lineNumbers_->scroll(0, dy);
    else
        lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
}

void CodeEditor::resizeEvent(QResizeEvent *event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    lineNumbers_->setGeometry(QRect(area.left(), area.top(), LineNumberWidth(), area.height()));
}

void CodeEditor::PaintLineNumbers(QPaintEvent *event) {
    QPainter painter(lineNumbers_);
    painter.fillRect(event->rect(), QColor("#f0f0f0"));
    painter.setPen(QColor("#808080"));
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in content coordinates; contentOffset() turns it into the viewport's,
    // which the strip shares vertically.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(0, top, lineNumbers_->width() - 4, height, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

bool CodeEditor::GoToLine(int line) {
    const QTextBlock block = QPlainTextEdit::document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid()) return false;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
    setFocus();
    return true;
}

int CodeEditor::CurrentLine() const {
    return textCursor().blockNumber() + 1;
}

// Undo and redo return before the base class sees the key, as it would otherwise run the
// QTextDocument's own undo, past the IDE document.
void CodeEditor::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Undo)) {
        document_.Undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        document_.Redo();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace velmora::studio
