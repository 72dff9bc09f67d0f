// Plain geometry of the state chart in logical pixels (signed 32-bit, y growing downwards).
#pragma once

#include <cstdint>

namespace velmora::ramulo::chart {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

// One state's box. The cell is the grid cell the box sits in inside its parent: at least the
// box's own size, raised to its column's width and its row's height.
struct Box {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    bool placed = false; // given a place by the last layout (only placed boxes are drawn and hit)

    std::int32_t Right() const { return x + width; }
    std::int32_t Bottom() const { return y + height; }
    friend bool operator==(const Box &, const Box &) = default;
};

} // namespace velmora::ramulo::chart
