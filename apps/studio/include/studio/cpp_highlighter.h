// C and C++ highlighting of an editor buffer: keywords, types, preprocessor lines, numbers,
// strings and characters, line and block comments (a block comment carries over lines through
// the block state). Formats are the highlighter's own: the text and its undo stack are untouched.
#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

namespace velmora::studio {

class CppHighlighter final : public QSyntaxHighlighter {
  public:
    explicit CppHighlighter(QTextDocument *document);

  protected:
    void highlightBlock(const QString &text) override;

  private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    // Marks a block comment from `start`; answers where it ends (past the line when it goes on).
    int MarkBlockComment(const QString &text, int start);

    std::vector<Rule> rules_;
    QTextCharFormat commentFormat_;
    QRegularExpression blockStart_{QStringLiteral("/\\*")};
    QRegularExpression blockEnd_{QStringLiteral("\\*/")};
};

} // namespace velmora::studio
