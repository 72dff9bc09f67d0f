/*
 * Colours C++ text one line at a time. The pattern rules run first, in order, with a later rule
 * painting over an earlier one; comments are then searched for by hand and painted over the
 * result. The block state carries an open block comment from one line to the next, and Qt
 * highlights the following line again when that state changes.
 */
#include "studio/cpp_highlighter.h"

namespace velmora::studio {
namespace {

constexpr int kInBlockComment = 1;

QTextCharFormat Colour(const char *name, bool bold = false) {
    QTextCharFormat format;
    format.setForeground(QColor(name));
    if (bold) format.setFontWeight(QFont::Bold);
    return format;
}

} // namespace

// The order of the rules matters: strings come after keywords and numbers so that a word inside
// quotes takes the string colour, and highlightBlock() finds the string rule by its index, 4.
CppHighlighter::CppHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {
    const QString keywords =
        "alignas|alignof|auto|break|case|catch|class|const|constexpr|const_cast|continue|decltype|default|"
        "delete|do|dynamic_cast|else|enum|explicit|export|extern|false|for|friend|goto|if|inline|mutable|"
        "namespace|new|noexcept|nullptr|operator|private|protected|public|register|reinterpret_cast|return|"
        "sizeof|static|static_assert|static_cast|struct|switch|template|this|throw|true|try|typedef|typeid|"
        "typename|union|using|virtual|volatile|while|NULL";
    const QString types =
        "bool|char|char16_t|char32_t|double|float|int|long|short|signed|unsigned|void|wchar_t|"
        "size_t|u?int(8|16|32|64)_t|BOOL|HWND|UINT|WPARAM|LPARAM|LRESULT|SME_[A-Z_]+_T";
    rules_.push_back({QRegularExpression("\\b(" + keywords + ")\\b"), Colour("#0000c0", true)});
    rules_.push_back({QRegularExpression("\\b(" + types + ")\\b"), Colour("#2b6f8a")});
    rules_.push_back(
        {QRegularExpression("\\b(0[xX][0-9a-fA-F]+|[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?)[uUlLfF]*\\b"),
         Colour("#9a5c00")});
    rules_.push_back({QRegularExpression("^\\s*#\\s*[a-z]+"), Colour("#7a1f7a")});
    // A backslash takes the next character with it, so "a\"b" is one string.
    rules_.push_back({QRegularExpression("\"(\\\\.|[^\"\\\\])*\"|'(\\\\.|[^'\\\\])*'"), Colour("#a31515")});
    commentFormat_ = Colour("#008000");
}

void CppHighlighter::highlightBlock(const QString &text) {
    for (const Rule &rule : rules_) {
        for (auto match = rule.pattern.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            setFormat(found.capturedStart(), found.capturedLength(), rule.format);
        }
    }
    // Reset on each run, or a line whose comment has since been closed would still pass the open
    // state on.
    setCurrentBlockState(0);
    int position = previousBlockState() == kInBlockComment ? MarkBlockComment(text, 0) : 0;
    // Comments start outside strings only: a "//" or "/*" inside a string keeps its format.
    while (position < text.size()) {
        const int line = text.indexOf(QLatin1String("//"), position);
        const int block = text.indexOf(QLatin1String("/*"), position);
        int start = line < 0 ? block : (block < 0 ? line : std::min(line, block));
        if (start < 0) break;
        // The format set above tells whether the marker lies in a string. In "a//b" // c the one
        // at 2 is skipped and the one at 7 starts the comment.
        if (format(start) == rules_[4].format) {
            position = start + 2;
            continue;
        }
        if (start == line) {
            setFormat(start, text.size() - start, commentFormat_);
            break;
        }
        position = MarkBlockComment(text, start);
    }
}

int CppHighlighter::MarkBlockComment(const QString &text, int start) {
    const QRegularExpressionMatch end =
        blockEnd_.match(text, start == 0 && previousBlockState() == kInBlockComment ? 0 : start + 2);
    if (!end.hasMatch()) {
        setFormat(start, text.size() - start, commentFormat_);
        setCurrentBlockState(kInBlockComment);
        return text.size();
    }
    const int stop = end.capturedEnd();
    setFormat(start, stop - start, commentFormat_);
    return stop;
}

} // namespace velmora::studio
