/*
 * Measures text in a fixed-width font, where every byte but a UTF-8 continuation byte (10xxxxxx)
 * counts as one character.
 */
#include "ramulo/chart/text_metrics.h"

namespace velmora::ramulo::chart {

int CodePointCount(std::string_view text) {
    int count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

Size MonospaceMetrics::Measure(std::string_view text) const {
    return {CodePointCount(text) * charWidth_, lineHeight_};
}

} // namespace velmora::ramulo::chart
