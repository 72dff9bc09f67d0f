// The chart's text metrics from a Qt font, so that the layout measures names exactly as the
// window writes them.
#pragma once

#include <QFont>
#include <QFontMetrics>

#include "ramulo/chart/text_metrics.h"

namespace velmora::ramulo::chart {

class QtTextMetrics final : public TextMetrics {
  public:
    explicit QtTextMetrics(const QFont &font) : font_(font), metrics_(font) {}

    Size Measure(std::string_view text) const override;
    int Ascent() const override { return metrics_.ascent(); }
    const QFont &Font() const { return font_; }

  private:
    QFont font_;
    QFontMetrics metrics_;
};

// The font the chart writes names in: the default sans-serif face at 13 pixels.
QFont ChartFont();

} // namespace velmora::ramulo::chart
