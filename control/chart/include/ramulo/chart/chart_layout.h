// The layout of the state chart, with no drawing in it: every state a rounded box, the child
// states of a composite in a near-square grid inside it, every transition a segment with an
// arrowhead (a 270-degree arc outside the top-left corner for a transition to the same state).
// A painter draws what this computes; the hit tests answer from the same figures.
//
// Rules the layout keeps:
// - A state is a composite when it has child states and its depth is below the maximum level;
//   otherwise it is a leaf (a composite at the maximum level is drawn as a leaf, and its
//   children get no boxes). Deciding by the child states themselves rather than by the tree's
//   "has a default child" mark means every state up to the maximum level is placed, so no
//   transition can end at a box that was never given a place.
// - Grid cells only grow while one layout lives (a repaint never shrinks a cell); Clear() starts
//   afresh, as after the tree changed.
// - A transition is drawn from every handler of a state up to the maximum level whose
//   transition item names a target ("Transit to:"); targets are found by name without regard to
//   case among the chart root's states; an unknown name, or a target below the maximum level,
//   skips the handler. Transition i of Transitions() is the i-th such handler in pre-order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ramulo/chart/chart_model.h"
#include "ramulo/chart/geometry.h"
#include "ramulo/chart/text_metrics.h"

namespace velmora::ramulo::chart {

inline constexpr int kDefaultMaxLevel = 4;
inline constexpr int kBoxPadding = 16; // from a box's edge to its name
inline constexpr int kGridGap = 32;    // between the boxes of a grid and around them
inline constexpr Point kRootOrigin{50, 50};
inline constexpr int kChartMargin = 100; // the scroll size beyond the root box
inline constexpr int kHitTolerance = 5;
inline constexpr int kArrowLength = 10;
inline constexpr int kSnapDistance = 4; // segment ends closer than this are joined on their average

struct GridShape {
    int columns = 0;
    int rows = 0;
    friend bool operator==(const GridShape &, const GridShape &) = default;
};
// The grid of n child states: columns = floor(sqrt(n - 1)) + 1, rows = (n - 1) / columns + 1.
GridShape GridFor(int childCount);

struct Segment {
    Point from;
    Point to;
    int radius = 0; // 0: a straight line; else an arc of this radius centred at (from.x, from.y - radius)
    friend bool operator==(const Segment &, const Segment &) = default;
};

struct Transition {
    int source = 0; // state indexes
    int target = 0;
    int handler = 0;                // index into the source state's handlers
    std::string label;              // the handler's event identifier
    Segment line;                   // what is drawn: the straight line before the ends are joined
    Segment segment;                // what is hit and where the arrowhead sits
    std::array<Point, 3> arrowhead; // the tip first
};

// The transitions a chart draws, in drawing order, without their geometry.
struct TransitionRef {
    int source = 0;
    int target = 0;
    int handler = 0;
};
std::vector<TransitionRef> DrawableTransitions(const ChartModel &model, int maxLevel);

// Figures of one box for a painter.
int CornerDiameter(const Box &box); // the corner ellipse's width and height: height / 4
Point NameOrigin(const Box &box);   // the top-left corner of the name
// The red triangle before a default state's box: (x - 8, y - 6), (x, y), (x - 8, y + 6).
std::array<Point, 3> DefaultMarker(const Box &box);

class ChartLayout {
  public:
    explicit ChartLayout(int maxLevel = kDefaultMaxLevel) : maxLevel_(maxLevel) {}

    int MaxLevel() const { return maxLevel_; }

    // One paint's work: measure every box from the root, raise the grid cells, place the boxes
    // with the root's top-left corner at (50, 50) and lay out the transitions. A model of
    // another size than the last one clears the boxes first.
    void Update(const ChartModel &model, const TextMetrics &metrics);
    // Forgets every box (cells included) and transition.
    void Clear();

    const std::vector<Box> &Boxes() const { return boxes_; }
    const Box &GetBox(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
    const std::vector<Size> &TextSizes() const { return textSizes_; }
    const std::vector<Transition> &Transitions() const { return transitions_; }
    // Whether the state is drawn as a composite (its children in a grid inside it).
    bool IsComposite(const ChartModel &model, int index) const;
    // The scroll size: the root box's size and 100 more each way (0 by 0 without a root).
    Size Extent() const;

    // The innermost placed state whose box holds point strictly inside; -1 for none.
    int StateAt(Point point) const;
    // Every transition whose segment passes within 5 pixels of point, in transition order.
    std::vector<int> TransitionsAt(Point point) const;

  private:
    void Measure(const ChartModel &model, const TextMetrics &metrics);
    void Place(const ChartModel &model);
    void LayOutTransitions(const ChartModel &model);
    // Column widths and row heights of a composite's children, from their measured sizes.
    void GridOf(const ChartModel &model, int index, std::vector<int> &columnWidths,
                std::vector<int> &rowHeights) const;

    int maxLevel_;
    std::vector<Box> boxes_;
    std::vector<Size> textSizes_;
    std::vector<Transition> transitions_;
};

// Whether a segment passes within the tolerance of point.
bool SegmentHit(const Segment &segment, Point point);

} // namespace velmora::ramulo::chart
