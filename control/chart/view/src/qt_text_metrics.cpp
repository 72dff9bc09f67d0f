/*
 * Measures one line of chart text in Qt pixels: the width is its UTF-8 text's advance, the height
 * the font's, whatever the text.
 */
#include "ramulo/chart_view/qt_text_metrics.h"

#include <QString>

namespace velmora::ramulo::chart {

Size QtTextMetrics::Measure(std::string_view text) const {
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics_.horizontalAdvance(line), metrics_.height()};
}

QFont ChartFont() {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    return font;
}

} // namespace velmora::ramulo::chart
