// How the chart measures a state's name. The layout needs only the size of a text on one line
// and the ascent of the font (for writers that place text by its baseline), so tests, the SVG
// writer and the Qt view each supply their own font metrics through this interface.
#pragma once

#include <string_view>

#include "ramulo/chart/geometry.h"

namespace velmora::ramulo::chart {

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // The size of text written on one line.
    virtual Size Measure(std::string_view text) const = 0;
    // The distance from the top of a line to its baseline.
    virtual int Ascent() const = 0;
};

// A font whose every character has the same width: characters are counted as UTF-8 code
// points. The default of the writers that have no real font (SVG, command line).
class MonospaceMetrics final : public TextMetrics {
  public:
    MonospaceMetrics(int charWidth = 8, int lineHeight = 16, int ascent = 12)
        : charWidth_(charWidth), lineHeight_(lineHeight), ascent_(ascent) {}

    Size Measure(std::string_view text) const override;
    int Ascent() const override { return ascent_; }
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }

  private:
    int charWidth_;
    int lineHeight_;
    int ascent_;
};

// The number of UTF-8 code points in text (bytes that do not continue a character).
int CodePointCount(std::string_view text);

} // namespace velmora::ramulo::chart
