/*
 * Tests moving states with the mouse, from the rules for a valid drop, through the delay before a
 * press becomes a drag, to complete press, move and release sequences. DropRules needs just a
 * model, while ChartMouseTest adds a layout so that points can be resolved to states and
 * transitions. Time is advanced by hand in both timed parts, so the delay is tested exactly and
 * without waiting.
 */
#include "ramulo/chart/mouse_editing.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart_tree.h"
#include "vwin/clock.h"

namespace velmora::ramulo::chart {
namespace {

using testing::ChartTree;

// App(0) > A(1) > [A1(2) > A11(3)], A2(4); B(5).
class DropRules : public ::testing::Test {
  protected:
    DropRules() {
        const Node a = chart.State(chart.app, "A");
        chart.State(chart.State(a, "A1"), "A11");
        chart.State(a, "A2");
        chart.State(chart.app, "B");
        // The model is built after the last state is added, so its numbers match the finished
        // tree.
        model = ChartModel::Build(chart.tree, chart.app);
    }
    ChartTree chart;
    ChartModel model;
};

TEST_F(DropRules, DropsOnTheParentOrInsideTheSubtreeMoveNothing) {
    struct Case {
        int source;
        int target;
        bool moves;
    };
    // The subtree of A is the range 1 to 4, so targets 2 and 3 are refused for source 1. A
    // grandparent or a sibling is a valid target, as in 3 on 1 and 4 on 2; the direct parent is
    // not, as in 1 on 0.
    const std::vector<Case> cases = {
        {2, 1, false},                 // on its parent
        {2, 2, false},                 // on itself
        {1, 2, false},  {1, 3, false}, // inside its own subtree
        {0, 5, false},                 // the application holds everything
        {2, -1, false},                // on no state
        {2, 5, true},   {2, 0, true},  {1, 5, true}, {3, 1, true}, {4, 2, true}, {1, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsMoveDrop(model, c.source, c.target), c.moves) << c.source << " on " << c.target;
}

TEST_F(DropRules, CursorShowsWhereADropCannotGo) {
    struct Case {
        int target;
        ChartCursor cursor;
    };
    // The cursor is more lenient than the drop rule: over the dragged state itself and over its
    // parent it shows Move, although a drop there moves nothing. It refuses descendants and empty
    // space.
    for (const Case &c :
         {Case{-1, ChartCursor::NoEntry}, Case{2, ChartCursor::NoEntry}, Case{3, ChartCursor::NoEntry},
          Case{1, ChartCursor::Move}, Case{0, ChartCursor::Move}, Case{5, ChartCursor::Move}})
        EXPECT_EQ(DragCursorOver(model, 1, c.target), c.cursor) << c.target;
}

TEST(DragTracker, MovesCountFrom200MillisecondsAfterThePress) {
    vwin::ManualClock clock(1000);
    DragTracker drag; // the window layer's tick count, which follows the manual clock
    drag.Press(3);
    clock.Advance(199);
    EXPECT_FALSE(drag.Move());
    // A move refused for coming too early must leave no trace, or the release would count as a
    // drop.
    EXPECT_FALSE(drag.Moved());
    clock.Advance(1);
    EXPECT_TRUE(drag.Move());
    EXPECT_TRUE(drag.Moved());

    // The drag of state 3 was not released, so this also shows that a press on no state ends an
    // earlier drag.
    drag.Press(-1); // a press on no state starts no drag
    clock.Advance(500);
    EXPECT_FALSE(drag.Move());
    EXPECT_FALSE(drag.Active());
}

// App (50,50 176x128) with A (82,98 40x48) and B (154,98 40x48), a transition B -> App.
class ChartMouseTest : public ::testing::Test {
  protected:
    ChartMouseTest() {
        chart.State(chart.app, "A");
        chart.Handler(chart.State(chart.app, "B"), "EV_UP", "App");
        model = ChartModel::Build(chart.tree, chart.app);
        layout.Update(model, MonospaceMetrics());
    }
    ChartTree chart;
    ChartModel model;
    ChartLayout layout;
    std::uint64_t now = 0;
    // The lambda reads now at each call, so a test moves time on by adding to now.
    ChartMouse mouse{[this] { return now; }};
    // These points keep clear of the transition line, which runs from (174, 98) to (138, 50),
    // because a press on a transition starts no drag. kInApp is left of A and below it, so App is
    // the innermost state there.
    static constexpr Point kInA{100, 120};
    static constexpr Point kInB{170, 120};
    static constexpr Point kInApp{60, 160};
};

TEST_F(ChartMouseTest, DraggingAStateOntoAnotherAsksForTheMove) {
    EXPECT_TRUE(mouse.LeftButtonDown(layout, kInB).selectionChanged);
    EXPECT_EQ(mouse.Selected(), 2);
    // 250 ms is past the 200 ms delay, so the next move counts as a drag.
    now += 250;
    const ChartMouse::MoveResult moved = mouse.MouseMove(model, layout, kInA, true);
    EXPECT_TRUE(moved.handled);
    EXPECT_EQ(moved.cursor, ChartCursor::Move);
    EXPECT_EQ(mouse.MouseMove(model, layout, {20, 20}, true).cursor, ChartCursor::NoEntry);
    // The target is the state under the release point, not under the last move, which was outside
    // the chart. The selection passes to the target.
    const ChartMouse::LeftUp up = mouse.LeftButtonUp(model, layout, kInA);
    EXPECT_TRUE(up.endedDrag);
    EXPECT_EQ(up.moveSource, 2);
    EXPECT_EQ(up.moveTarget, 1);
    EXPECT_EQ(mouse.Selected(), 1);
    EXPECT_FALSE(mouse.Drag().Active());
}

TEST_F(ChartMouseTest, QuickReleaseOrDropOnTheParentOnlySelects) {
    mouse.LeftButtonDown(layout, kInB);
    // After 150 ms the move does not count, so the release ends the drag without a source to move
    // and selects the state under it.
    now += 150;
    EXPECT_FALSE(mouse.MouseMove(model, layout, kInA, true).handled);
    ChartMouse::LeftUp up = mouse.LeftButtonUp(model, layout, kInA);
    EXPECT_TRUE(up.endedDrag);
    EXPECT_EQ(up.moveSource, -1);
    EXPECT_EQ(mouse.Selected(), 1);

    mouse.LeftButtonDown(layout, kInB);
    // Here the drag does count, but App is already the parent of B, so the drop again moves
    // nothing.
    now += 300;
    mouse.MouseMove(model, layout, kInApp, true);
    up = mouse.LeftButtonUp(model, layout, kInApp);
    EXPECT_EQ(up.moveSource, -1);
    EXPECT_EQ(mouse.Selected(), 0);
}

TEST_F(ChartMouseTest, PressOnATransitionListsItAndStartsNoDrag) {
    const Segment &line = layout.Transitions()[0].segment;
    // The end of the line is on App's top edge at (138, 50), where no state is hit but the
    // transition is.
    const ChartMouse::LeftDown down = mouse.LeftButtonDown(layout, line.to);
    EXPECT_EQ(down.transitions, (std::vector<int>{0}));
    EXPECT_FALSE(mouse.Drag().Active());
    EXPECT_FALSE(mouse.LeftButtonUp(model, layout, kInA).endedDrag);
}

TEST_F(ChartMouseTest, RightClickSelectsTheStateUnderIt) {
    EXPECT_TRUE(mouse.RightButtonDown(layout, kInA));
    // The result tells whether the selection changed, so a second click on A returns false. A
    // click on empty space clears the selection, which is a change too.
    EXPECT_FALSE(mouse.RightButtonDown(layout, kInA));
    EXPECT_TRUE(mouse.RightButtonDown(layout, {5, 5}));
    EXPECT_EQ(mouse.Selected(), -1);
}

} // namespace
} // namespace velmora::ramulo::chart
