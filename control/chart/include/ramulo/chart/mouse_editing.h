// The chart's mouse editing without a window: selection, the drag of a state with its 200 ms
// rule, the drop rules and the cursor shapes. The view forwards its mouse events here (in
// logical coordinates) and carries out what comes back: open the transition menu, repaint, set
// the cursor, ask the control to move a state.
//
// A drag begins at a left button press on a state. Moves within 200 ms of the press are ignored
// (a click that jitters is no drag); any later move marks the drag as moved. Releasing a moved
// drag over a state moves the dragged state under it, unless that state is the dragged one, its
// parent (where it already is) or inside its own subtree; the state under the release point
// becomes the selection in every case.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"

namespace velmora::ramulo::chart {

inline constexpr std::uint64_t kDragDelayMs = 200;

// Whether dropping source on target moves it: target is a state, neither source nor its parent,
// and not inside source's subtree.
bool IsMoveDrop(const ChartModel &model, int source, int target);

enum class ChartCursor { Arrow, Move, NoEntry };
// The cursor while dragging source over target (-1: no state): the no-entry sign over no state
// and over the states inside the source's subtree, the move arrow elsewhere (the source itself
// and its parent included, although a drop there does nothing).
ChartCursor DragCursorOver(const ChartModel &model, int source, int target);

// Milliseconds from any fixed start. The default is the window layer's tick count, which
// follows a vwin::ManualClock while one exists.
using ChartClock = std::function<std::uint64_t()>;
ChartClock WindowLayerClock();

class DragTracker {
  public:
    explicit DragTracker(ChartClock clock = WindowLayerClock()) : clock_(std::move(clock)) {}

    // A left button press; source is the pressed state, -1 for none (then there is no drag).
    void Press(int source);
    // A mouse move; false when it is ignored (no drag, or within 200 ms of the press).
    bool Move();
    // Ends the drag.
    void End();

    bool Active() const { return source_ >= 0; }
    int Source() const { return source_; }
    bool Moved() const { return moved_; }

  private:
    ChartClock clock_;
    std::uint64_t pressedAt_ = 0;
    int source_ = -1;
    bool moved_ = false;
};

// Selection and drag over one layout. Indexes are state indexes of the model the layout was
// last updated with.
class ChartMouse {
  public:
    explicit ChartMouse(ChartClock clock = WindowLayerClock()) : drag_(std::move(clock)) {}

    struct LeftDown {
        std::vector<int> transitions;  // not empty: open the transition menu with these
        bool selectionChanged = false; // repaint
    };
    LeftDown LeftButtonDown(const ChartLayout &layout, Point point);

    // The cursor to show, or nothing when the move is ignored or the left button is up.
    struct MoveResult {
        bool handled = false; // the move counted for the drag
        bool setCursor = false;
        ChartCursor cursor = ChartCursor::Arrow;
    };
    MoveResult MouseMove(const ChartModel &model, const ChartLayout &layout, Point point,
                         bool leftButtonHeld);

    struct LeftUp {
        bool endedDrag = false; // a drag was under way: arrow cursor, repaint
        // >= 0: ask the control to move this state under moveTarget, reselect the chart root in
        // the tree, build the model again and clear the layout.
        int moveSource = -1;
        int moveTarget = -1;
    };
    LeftUp LeftButtonUp(const ChartModel &model, const ChartLayout &layout, Point point);

    // Selects the state under point; whether the selection changed.
    bool RightButtonDown(const ChartLayout &layout, Point point);

    int Selected() const { return selected_; }
    void Select(int index) { selected_ = index; }
    const DragTracker &Drag() const { return drag_; }

  private:
    bool SelectAt(const ChartLayout &layout, Point point);

    DragTracker drag_;
    int selected_ = -1;
};

} // namespace velmora::ramulo::chart
