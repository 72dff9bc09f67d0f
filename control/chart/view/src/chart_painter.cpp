/*
 * Turns a model and its layout into canvas calls: boxes in index order, then transitions, so lines
 * and arrowheads lie over the boxes. A nested box stays visible only if its parent has the lower
 * index. Pen and brush carry over between canvas calls, so each piece sets what it needs before it
 * draws.
 */
#include "ramulo/chart_view/chart_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace velmora::ramulo::chart {
namespace {

using velmora::ui::Canvas;
using velmora::ui::CanvasPoint;

constexpr std::array<std::uint32_t, 4> kDepthFills = {0xE8F0FB, 0xFDF3E1, 0xE6F5EA, 0xF4E9F7};
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
// The canvas has no arc: the self-transition's 270 degrees are drawn as this many chords.
constexpr int kArcChords = 36;

CanvasPoint At(Point point) {
    return {point.x, point.y};
}

std::vector<CanvasPoint> Polygon(const std::array<Point, 3> &points) {
    return {At(points[0]), At(points[1]), At(points[2])};
}

std::uint32_t FillOf(const ChartState &state, int index, const PaintStyle &style) {
    // The selection wins over the depth shading, in both looks.
    if (index == style.selected) return kSelectedFill;
    if (!style.colour) return kWhite;
    // The four fills repeat with depth: depth 5 takes entry 1.
    return kDepthFills[static_cast<std::size_t>(state.depth) % kDepthFills.size()];
}

void PaintState(Canvas &canvas, const ChartModel &model, const ChartLayout &layout, int index,
                const PaintStyle &style) {
    const ChartState &state = model.State(index);
    const Box &box = layout.GetBox(index);
    // The marker goes first, so the box covers any part of it that reaches inside.
    if (state.isDefault) {
        canvas.SetNoPen();
        canvas.SetBrush(kDefaultMarkerFill);
        canvas.DrawPolygon(Polygon(DefaultMarker(box)));
    }
    const bool marked = std::find(style.marked.begin(), style.marked.end(), index) != style.marked.end();
    canvas.SetPen(marked ? kMarkedOutline : kBlack, marked ? 3 : 1);
    canvas.SetBrush(FillOf(state, index, style));
    canvas.DrawRoundedRect(box.x, box.y, box.width, box.height, CornerDiameter(box) / 2);
    // The name keeps the outline's colour but not the width of 3.
    canvas.SetPen(marked ? kMarkedOutline : kBlack);
    const Point name = NameOrigin(box);
    canvas.DrawText(name.x, name.y, state.name);
}

// The arc round the box's top-left corner, from the end on the top edge counter-clockwise (on
// screen) over the outside to the start on the left edge.
void PaintArc(Canvas &canvas, const Segment &line) {
    const double cx = line.from.x;
    // The arc starts on the left edge one radius below the corner, so this gives the corner
    // itself: from (100, 82) with radius 32, the centre is (100, 50).
    const double cy = line.from.y - line.radius;
    CanvasPoint previous = At(line.to);
    for (int k = 1; k <= kArcChords; ++k) {
        // Each chord spans 7.5 degrees. The angle is negative because y grows downwards: k = 12 is
        // straight above the corner, and k = 36 ends at line.from.
        const double angle = -1.5 * std::numbers::pi * k / kArcChords; // 0 is the top edge's end
        // Rounding keeps a value such as 81.9999 from being cut to 81, which would miss the end
        // point.
        const CanvasPoint next{static_cast<int>(std::lround(cx + line.radius * std::cos(angle))),
                               static_cast<int>(std::lround(cy + line.radius * std::sin(angle)))};
        canvas.DrawLine(previous, next);
        previous = next;
    }
}

void PaintTransition(Canvas &canvas, const Transition &transition) {
    canvas.SetPen(kBlack);
    // A radius above 0 marks a self transition; other lines are straight.
    if (transition.line.radius > 0)
        PaintArc(canvas, transition.line);
    else
        canvas.DrawLine(At(transition.line.from), At(transition.line.to));
    canvas.SetNoPen();
    canvas.SetBrush(kBlack);
    canvas.DrawPolygon(Polygon(transition.arrowhead));
}

} // namespace

void PaintChart(Canvas &canvas, const ChartModel &model, const ChartLayout &layout, const PaintStyle &style) {
    // The smaller count keeps the index valid in both when the layout is cleared or belongs to
    // another model.
    const int states = std::min(model.size(), static_cast<int>(layout.Boxes().size()));
    for (int i = 0; i < states; ++i)
        if (layout.GetBox(i).placed) PaintState(canvas, model, layout, i, style);
    for (const Transition &transition : layout.Transitions())
        PaintTransition(canvas, transition);
}

} // namespace velmora::ramulo::chart
