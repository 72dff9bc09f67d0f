// The chart's text metrics from a Qt font, so that the layout measures names exactly as the
// window writes them.
#pragma once

#include <QFont>
#include <QFontMetrics>

#include "chart/text_metrics.h"

namespace velmora::ramulo::chart {

class QtTextMetrics final : public TextMetrics {
  public:
    explicit QtTextMetrics(const QFont &font) : font_(font), metrics_(font) {}

    Size measure(std::string_view text) const override;
    int ascent() const override { return metrics_.ascent(); }
    const QFont &font() const { return font_; }

  private:
    QFont font_;
    QFontMetrics metrics_;
};

// The font the chart writes names in: the default sans-serif face at 13 pixels.
QFont ChartFont();

} // namespace velmora::ramulo::chart
