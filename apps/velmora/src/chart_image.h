// The state chart drawn into an image with QPainter, as the chart window draws it: the boxes
// with rounded corners and their names, the default markers, the transitions with their
// arrowheads and event labels. The bitmap export turns it into the monochrome BMP; the PNG
// export keeps the colours.
#pragma once

#include <QImage>

#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"

namespace velmora::cli {

// Lays the chart out with the painter's font and draws it; `size` of 0 by 0 takes the chart's
// extent, anything else scales the drawing to fit.
QImage DrawChart(const ::velmora::ramulo::chart::ChartModel &model, int maxLevel, QSize size);

} // namespace velmora::cli
