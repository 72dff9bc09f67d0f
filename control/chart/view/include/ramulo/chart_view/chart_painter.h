// Draws a laid-out chart through the UI layer's painter: the same code paints the window and
// the offscreen images of the exports. The window's look is the classic one (white boxes, the
// selection pale yellow, the default marker red, black lines), so that the black-and-white
// bitmap of what it shows keeps every line and name; the colour look shades nested boxes by
// depth for the whole-chart exports. Marked states (the current states of a running program)
// are outlined in red in both.
#pragma once

#include <cstdint>
#include <vector>

#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"
#include "vui/canvas.h"

namespace velmora::ramulo::chart {

inline constexpr std::uint32_t kSelectedFill = 0xFFFF64;
inline constexpr std::uint32_t kDefaultMarkerFill = 0xC80000;
inline constexpr std::uint32_t kMarkedOutline = 0xFF0000;

struct PaintStyle {
    int selected = -1;
    std::vector<int> marked;
    bool colour = false; // boxes shaded by depth
};

// Draws every placed box, then every transition, in the layout's logical coordinates. The
// canvas's font must be the one the layout was measured with.
void PaintChart(velmora::ui::Canvas &canvas, const ChartModel &model, const ChartLayout &layout,
                const PaintStyle &style);

} // namespace velmora::ramulo::chart
