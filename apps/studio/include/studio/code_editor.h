// An editor tab's view of one IDE text document: the document's own buffer shown in a
// QPlainTextEdit with line numbers beside it and C/C++ highlighting. Undo and redo are the
// document's (the keys go to ide::Document::undo/redo), so an add-in's request is undone as one
// step just as the user's typing is.
#pragma once

#include <QPlainTextEdit>

namespace velmora::ide {
class Document;
}

namespace velmora::studio {

class CodeEditor final : public QPlainTextEdit {
  public:
    CodeEditor(ide::Document &document, QWidget *parent = nullptr);

    ide::Document &IdeDocument() const { return document_; }
    // Puts the caret at the start of the line (from 1) and shows it; false outside the text.
    bool GoToLine(int line);
    int CurrentLine() const;

    int LineNumberWidth() const;
    void PaintLineNumbers(QPaintEvent *event);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void UpdateMargin();
    void UpdateLineNumbers(const QRect &rect, int dy);

    ide::Document &document_;
    QWidget *lineNumbers_;
};

} // namespace velmora::studio
