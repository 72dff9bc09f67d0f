/*
 * Turns mouse presses, moves and releases into selection changes, transition hits and state moves.
 * A press on a transition takes precedence and cancels dragging; any other press selects the state
 * under it and starts the drag tracker. The outcome goes back to the caller as a result value, and
 * the model is only read.
 */
#include "ramulo/chart/mouse_editing.h"

#include "vwin/clock.h"

namespace velmora::ramulo::chart {

bool IsMoveDrop(const ChartModel &model, int source, int target) {
    if (source < 0 || source >= model.size() || target < 0 || target >= model.size()) return false;
    // The present parent is refused because nothing would change, a descendant because the state
    // would end up inside itself.
    return target != source && target != model.State(source).parent &&
           !model.IsStrictlyInside(target, source);
}

ChartCursor DragCursorOver(const ChartModel &model, int source, int target) {
    // This is looser than IsMoveDrop: over the source itself or its parent the cursor still shows
    // Move, though a drop there moves nothing.
    if (target < 0 || model.IsStrictlyInside(target, source)) return ChartCursor::NoEntry;
    return ChartCursor::Move;
}

ChartClock WindowLayerClock() {
    return [] { return vwin::GetTickCount64(); };
}

void DragTracker::Press(int source) {
    pressedAt_ = clock_();
    source_ = source;
    moved_ = false;
}

bool DragTracker::Move() {
    // Time since the press, not distance, makes a drag, so a quick click with a slight shake moves
    // nothing. A press beside the boxes stored -1 and never becomes one.
    if (source_ < 0 || clock_() - pressedAt_ < kDragDelayMs) return false;
    moved_ = true;
    return true;
}

void DragTracker::End() {
    source_ = -1;
    moved_ = false;
}

bool ChartMouse::SelectAt(const ChartLayout &layout, Point point) {
    const int under = layout.StateAt(point);
    const bool changed = under != selected_;
    selected_ = under;
    return changed;
}

ChartMouse::LeftDown ChartMouse::LeftButtonDown(const ChartLayout &layout, Point point) {
    LeftDown result;
    result.transitions = layout.TransitionsAt(point);
    if (!result.transitions.empty()) {
        drag_.End();
        return result;
    }
    result.selectionChanged = SelectAt(layout, point);
    drag_.Press(selected_);
    return result;
}

ChartMouse::MoveResult ChartMouse::MouseMove(const ChartModel &model, const ChartLayout &layout, Point point,
                                             bool leftButtonHeld) {
    MoveResult result;
    if (!drag_.Move()) return result;
    result.handled = true;
    if (leftButtonHeld) {
        result.setCursor = true;
        result.cursor = DragCursorOver(model, drag_.Source(), layout.StateAt(point));
    }
    return result;
}

ChartMouse::LeftUp ChartMouse::LeftButtonUp(const ChartModel &model, const ChartLayout &layout, Point point) {
    LeftUp result;
    if (!drag_.Active()) return result;
    result.endedDrag = true;
    const int target = layout.StateAt(point);
    if (drag_.Moved() && IsMoveDrop(model, drag_.Source(), target)) {
        result.moveSource = drag_.Source();
        result.moveTarget = target;
    }
    // The state under the release becomes the selection whether or not a move results.
    selected_ = target;
    drag_.End();
    return result;
}

bool ChartMouse::RightButtonDown(const ChartLayout &layout, Point point) {
    return SelectAt(layout, point);
}

} // namespace velmora::ramulo::chart
