// The whole chart (not only what a window shows) as an SVG document in colour, from a layout:
// nested boxes shaded by depth, the selection pale yellow, the default marker red, transitions
// black with their arrowheads; marked states (the current states of a running program) are
// outlined in red. Plain text, so it needs no window system; every box carries the id
// "state-<index>" and every transition "transition-<index>", for views that style or link them.
#pragma once

#include <string>
#include <vector>

#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"
#include "ramulo/chart/text_metrics.h"

namespace velmora::ramulo::chart {

struct SvgOptions {
    int selected = -1;       // the selected state, drawn pale yellow
    std::vector<int> marked; // states outlined in red
    std::string fontFamily = "monospace";
    int fontPixelSize = 13;
};

// The layout must have been updated with model and metrics (the same metrics place the names).
std::string ChartSvg(const ChartModel &model, const ChartLayout &layout, const TextMetrics &metrics,
                     const SvgOptions &options = {});

// Text with the five XML special characters written as entities.
std::string XmlEscaped(std::string_view text);

} // namespace velmora::ramulo::chart
