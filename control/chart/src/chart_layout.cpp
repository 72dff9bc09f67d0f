// The chart's layout. Update measures children before parents by walking the indexes downwards,
// raises the cells, places parents before children by walking them upwards, then lays out the
// transitions. No step recurses, so any depth a file holds is safe.
//
// - A state is a composite when it has child states (and lies above the maximum level), not when it
//   carries the "has a default child" mark: with the mark alone, a mark without children would make
//   an empty grid (the square root of -1), and children without the mark would have no box while
//   transitions to them were still drawn, to a box that was never placed.
// - The hit test of a slanted segment is kept as drawn first: inside the segment's bounding box
//   only, and the distance divided by the truncated length factor, so that the effective tolerance
//   is about 3.5 pixels across a 45-degree line and 5 across steep or flat ones.
#include "ramulo/chart/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora::ramulo::chart {
namespace {

constexpr double kArrowHalfAngle = 20.0 * 3.14159265358979323846 / 180.0;
constexpr int kSelfArcBigBoxHeight = 144; // boxes at least this high get the fixed radius
constexpr int kSelfArcRadius = 35;

int Truncated(double value) {
    return static_cast<int>(value);
}

Segment SelfSegment(const Box &box) {
    const int radius = box.height < kSelfArcBigBoxHeight ? box.height / 4 : kSelfArcRadius;
    return {{box.x, box.y + radius}, {box.x + radius, box.y}, radius};
}

std::array<Point, 3> SelfArrowhead(const Segment &segment) {
    const Point tip = segment.to;
    const double half = kArrowLength * std::tan(kArrowHalfAngle);
    return {tip, Point{Truncated(tip.x - half), tip.y - kArrowLength},
            Point{Truncated(tip.x + half), tip.y - kArrowLength}};
}

// The line between two different boxes: from edge to edge where they lie apart, between the
// centres along the axis where they overlap (the top edges when they overlap both ways).
Segment LineBetween(const Box &s, const Box &t) {
    Segment line{{s.x, s.y}, {t.x, t.y}, 0};
    bool overlapHorizontally = false;
    if (t.Right() < s.x) {
        line.to.x = t.Right();
    } else if (s.Right() < t.x) {
        line.from.x = s.Right();
    } else {
        line.from.x = s.x + s.width / 2;
        line.to.x = t.x + t.width / 2;
        overlapHorizontally = true;
    }
    if (t.Bottom() < s.y) {
        line.to.y = t.Bottom();
    } else if (s.Bottom() < t.y) {
        line.from.y = s.Bottom();
    } else if (!overlapHorizontally) {
        line.from.y = s.y + s.height / 2;
        line.to.y = t.y + t.height / 2;
    }
    return line;
}

// Ends closer than the snap distance on one axis are joined on their average, so that nearly
// straight lines become straight for the hit test.
Segment Snapped(Segment line) {
    if (std::abs(line.from.x - line.to.x) < kSnapDistance)
        line.from.x = line.to.x = (line.from.x + line.to.x) / 2;
    if (std::abs(line.from.y - line.to.y) < kSnapDistance)
        line.from.y = line.to.y = (line.from.y + line.to.y) / 2;
    return line;
}

std::array<Point, 3> LineArrowhead(const Segment &segment) {
    const Point tip = segment.to;
    const double angle = std::atan2(segment.from.y - tip.y, tip.x - segment.from.x);
    return {tip,
            Point{Truncated(tip.x - kArrowLength * std::cos(kArrowHalfAngle - angle)),
                  Truncated(tip.y - kArrowLength * std::sin(kArrowHalfAngle - angle))},
            Point{Truncated(tip.x - kArrowLength * std::cos(angle + kArrowHalfAngle)),
                  Truncated(tip.y + kArrowLength * std::sin(angle + kArrowHalfAngle))}};
}

bool Between(int value, int a, int b) {
    return std::min(a, b) <= value && value <= std::max(a, b);
}

} // namespace

GridShape GridFor(int childCount) {
    if (childCount <= 0) return {};
    const int columns = static_cast<int>(std::floor(std::sqrt(static_cast<double>(childCount - 1)))) + 1;
    return {columns, (childCount - 1) / columns + 1};
}

std::vector<TransitionRef> DrawableTransitions(const ChartModel &model, int maxLevel) {
    std::vector<TransitionRef> drawable;
    for (int source = 0; source < model.size(); ++source) {
        const ChartState &state = model.State(source);
        if (state.depth > maxLevel) continue;
        for (std::size_t h = 0; h < state.handlers.size(); ++h) {
            const ChartHandler &handler = state.handlers[h];
            if (!handler.hasTarget) continue;
            const int target = model.FindByName(handler.target);
            if (target < 0 || model.State(target).depth > maxLevel) continue;
            drawable.push_back({source, target, static_cast<int>(h)});
        }
    }
    return drawable;
}

int CornerDiameter(const Box &box) {
    return box.height / 4;
}

Point NameOrigin(const Box &box) {
    return {box.x + kBoxPadding, box.y + kBoxPadding};
}

std::array<Point, 3> DefaultMarker(const Box &box) {
    return {Point{box.x - 8, box.y - 6}, Point{box.x, box.y}, Point{box.x - 8, box.y + 6}};
}

bool ChartLayout::IsComposite(const ChartModel &model, int index) const {
    const ChartState &state = model.State(index);
    return !state.children.empty() && state.depth <= maxLevel_ - 1;
}

void ChartLayout::Clear() {
    boxes_.clear();
    textSizes_.clear();
    transitions_.clear();
}

void ChartLayout::Update(const ChartModel &model, const TextMetrics &metrics) {
    if (boxes_.size() != static_cast<std::size_t>(model.size())) {
        Clear();
        boxes_.resize(static_cast<std::size_t>(model.size()));
        textSizes_.resize(boxes_.size());
    }
    transitions_.clear();
    if (model.empty()) return;
    Measure(model, metrics);
    Place(model);
    LayOutTransitions(model);
}

void ChartLayout::GridOf(const ChartModel &model, int index, std::vector<int> &columnWidths,
                         std::vector<int> &rowHeights) const {
    const std::vector<int> &children = model.State(index).children;
    const GridShape grid = GridFor(static_cast<int>(children.size()));
    columnWidths.assign(static_cast<std::size_t>(grid.columns), 0);
    rowHeights.assign(static_cast<std::size_t>(grid.rows), 0);
    for (std::size_t k = 0; k < children.size(); ++k) {
        const Box &child = GetBox(children[k]);
        int &columnWidth = columnWidths[k % static_cast<std::size_t>(grid.columns)];
        int &rowHeight = rowHeights[k / static_cast<std::size_t>(grid.columns)];
        columnWidth = std::max(columnWidth, child.width);
        rowHeight = std::max(rowHeight, child.height);
    }
}

// Children have higher indexes than their parents, so walking the indexes downwards measures
// every child before its parent.
void ChartLayout::Measure(const ChartModel &model, const TextMetrics &metrics) {
    const int deepestDrawn = std::max(maxLevel_, 0);
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    for (int i = model.size() - 1; i >= 0; --i) {
        const ChartState &state = model.State(i);
        if (state.depth > deepestDrawn) continue;
        const Size text = metrics.Measure(state.name);
        textSizes_[static_cast<std::size_t>(i)] = text;
        Box &measured = boxes_[static_cast<std::size_t>(i)];
        measured.width = text.width + 2 * kBoxPadding;
        measured.height = text.height + 2 * kBoxPadding;
        if (!IsComposite(model, i)) continue;
        GridOf(model, i, columnWidths, rowHeights);
        int columnsWidth = 0;
        for (int width : columnWidths)
            columnsWidth += width;
        int rowsHeight = 0;
        for (int height : rowHeights)
            rowsHeight += height;
        const int columns = static_cast<int>(columnWidths.size());
        const int rows = static_cast<int>(rowHeights.size());
        measured.width = std::max(columnsWidth + kGridGap * columns + kGridGap, text.width + 2 * kBoxPadding);
        measured.height = text.height + rowsHeight + kGridGap * rows + kGridGap;
        // The cells of the children: raised to their column's width and row's height, never lowered.
        const std::vector<int> &children = state.children;
        for (std::size_t k = 0; k < children.size(); ++k) {
            Box &child = boxes_[static_cast<std::size_t>(children[k])];
            child.cellWidth = std::max(child.cellWidth, columnWidths[k % columnWidths.size()]);
            child.cellHeight = std::max(child.cellHeight, rowHeights[k / columnWidths.size()]);
        }
    }
}

// Parents come before their children in index order, so each composite places its children
// after it has been placed itself.
void ChartLayout::Place(const ChartModel &model) {
    for (Box &each : boxes_)
        each.placed = false;
    Box &root = boxes_.front();
    root.x = kRootOrigin.x;
    root.y = kRootOrigin.y;
    root.placed = true;
    for (int i = 0; i < model.size(); ++i) {
        const Box parent = GetBox(i);
        if (!parent.placed || !IsComposite(model, i)) continue;
        const std::vector<int> &children = model.State(i).children;
        const int columns = GridFor(static_cast<int>(children.size())).columns;
        const int left = parent.x + kGridGap;
        int x = left;
        int y = parent.y + textSizes_[static_cast<std::size_t>(i)].height + kGridGap;
        for (std::size_t k = 0; k < children.size(); ++k) {
            Box &child = boxes_[static_cast<std::size_t>(children[k])];
            child.x = x;
            child.y = y;
            child.placed = true;
            x += child.cellWidth + kGridGap;
            const bool rowEnds = static_cast<int>(k) % columns == columns - 1 || k + 1 == children.size();
            if (rowEnds) {
                x = left;
                y += child.cellHeight + kGridGap;
            }
        }
    }
}

void ChartLayout::LayOutTransitions(const ChartModel &model) {
    for (const TransitionRef &ref : DrawableTransitions(model, maxLevel_)) {
        Transition transition;
        transition.source = ref.source;
        transition.target = ref.target;
        transition.handler = ref.handler;
        transition.label = model.State(ref.source).handlers[static_cast<std::size_t>(ref.handler)].event;
        const Box &source = GetBox(ref.source);
        if (ref.source == ref.target) {
            transition.line = transition.segment = SelfSegment(source);
            transition.arrowhead = SelfArrowhead(transition.segment);
        } else {
            transition.line = LineBetween(source, GetBox(ref.target));
            transition.segment = Snapped(transition.line);
            transition.arrowhead = LineArrowhead(transition.segment);
        }
        transitions_.push_back(std::move(transition));
    }
}

Size ChartLayout::Extent() const {
    if (boxes_.empty()) return {};
    return {boxes_.front().width + kChartMargin, boxes_.front().height + kChartMargin};
}

int ChartLayout::StateAt(Point point) const {
    int found = -1;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const Box &each = boxes_[i];
        if (each.placed && each.x < point.x && point.x < each.Right() && each.y < point.y &&
            point.y < each.Bottom())
            found = static_cast<int>(i);
    }
    return found;
}

std::vector<int> ChartLayout::TransitionsAt(Point point) const {
    std::vector<int> hits;
    for (std::size_t i = 0; i < transitions_.size(); ++i)
        if (SegmentHit(transitions_[i].segment, point)) hits.push_back(static_cast<int>(i));
    return hits;
}

bool SegmentHit(const Segment &segment, Point point) {
    const Point a = segment.from;
    const Point b = segment.to;
    if (segment.radius > 0) {
        // The arc lies outside the box: the quarter right of and below the centre is the box's.
        const Point centre{a.x, a.y - segment.radius};
        const double distance = std::hypot(point.x - centre.x, point.y - centre.y);
        const bool inBoxQuarter = point.x > centre.x && point.y > centre.y;
        return std::abs(Truncated(distance - segment.radius)) < kHitTolerance && !inBoxQuarter;
    }
    if (a.x == b.x) return Between(point.y, a.y, b.y) && std::abs(point.x - a.x) < kHitTolerance;
    if (a.y == b.y) return Between(point.x, a.x, b.x) && std::abs(point.y - a.y) < kHitTolerance;
    if (!Between(point.x, a.x, b.x) || !Between(point.y, a.y, b.y)) return false;
    const double slope = static_cast<double>(b.y - a.y) / (b.x - a.x);
    const int offset = Truncated(std::abs(slope * point.x - point.y - slope * b.x + b.y));
    const int scale = Truncated(std::sqrt(slope * slope + 1));
    return offset / scale < kHitTolerance;
}

} // namespace velmora::ramulo::chart
