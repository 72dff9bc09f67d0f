/*
 * Trims each row and cuts it at its first blank into keyword and value; IsStorableValue accepts
 * the values that this trimming and splitting leave unchanged.
 */
#include "keyword_lines.h"

#include <QRegularExpression>
#include <QStringList>

#include "paths.h"

namespace velmora::ide {

bool IsStorableValue(std::string_view value) {
    const QString text = NameText(value);
    return !text.isEmpty() && text.trimmed() == text && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QLatin1Char('\r'));
}

std::vector<KeywordLine> KeywordLines(const QString &text) {
    static const QRegularExpression kBlank(QStringLiteral("\\s"));
    std::vector<KeywordLine> lines;
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows[i].trimmed();
        if (row.isEmpty() || row.startsWith(QLatin1Char('#'))) continue;
        const qsizetype blank = row.indexOf(kBlank);
        // Counting from i keeps skipped rows in the numbering. A row "file  a b.c" gives the
        // keyword "file" and the value "a b.c"; a lone word gets an empty value.
        KeywordLine line{i + 1, {}, {}};
        line.keyword = (blank < 0 ? row : row.left(blank)).toStdString();
        if (blank >= 0) line.value = row.mid(blank).trimmed().toStdString();
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace velmora::ide
