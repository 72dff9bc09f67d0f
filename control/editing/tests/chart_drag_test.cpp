// A state dragged in the state chart window onto a new parent, end to end: the chart's drop runs
// the control's move through the add-in's real request worker, and the saved files load into the
// same tree and still build and run on the engine.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "editing_fixture.h"
#include "ramulo/chart_view/chart_window.h"
#include "vwin/clock.h"

namespace velmora::ramulo::editing::testing {
namespace {

class ChartDrag : public EditingFixture {
  protected:
    QPoint Inside(chart::ChartWindow &window, Node item) const {
        const chart::Box &box = window.layout().GetBox(window.Model().IndexOf(item));
        return window.CanvasPoint({box.x + 5, box.y + 5});
    }
    static void MoveHeld(chart::ChartWindow &window, QPoint to) {
        QMouseEvent move(QEvent::MouseMove, to, window.Canvas()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.Canvas(), &move);
    }
};

TEST_F(ChartDrag, ADraggedStateMovesInTheFilesAndTheTree) {
    MakeBaseSolution();
    vwin::ManualClock clock{1000};
    const Node bright = Find("Lamp/On/Bright"), off = Find("Lamp/Off");
    tree.Select(Find("Lamp"));
    chart::ChartWindow window(chart::ChartHost{
        tree, nullptr, ui, [this](Node state, Node newParent) { MoveState(context, state, newParent); }});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QPoint from = Inside(window, bright), to = Inside(window, off);
    QTest::mousePress(window.Canvas(), Qt::LeftButton, {}, from);
    clock.Advance(250);
    MoveHeld(window, to);
    QTest::mouseRelease(window.Canvas(), Qt::LeftButton, {}, to);

    ASSERT_NE(Find("Lamp/Off/Bright"), kNoNode) << Dump();
    EXPECT_EQ(Find("Lamp/On/Bright"), kNoNode);
    const int moved = window.Model().FindByName("Bright");
    ASSERT_GE(moved, 0) << "the chart reads the moved tree";
    EXPECT_EQ(window.Model().State(moved).parent, window.Model().FindByName("Off"));

    SaveAll();
    FreshLoad fresh;
    LoadFresh(fresh);
    EXPECT_EQ(Dump(fresh.tree), Dump());
    EXPECT_EQ(BuildAndRun(), "");
}

} // namespace
} // namespace velmora::ramulo::editing::testing
