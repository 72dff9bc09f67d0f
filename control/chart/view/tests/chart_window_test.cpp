// The State Chart window on real widgets: mouse events as the user makes them, the menus
// answered by the scripted prompts, the commands arriving at a window that stands for the
// control's tree window.
#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ramulo/chart/chart_menus.h"
#include "chart_tree.h"
#include "ramulo/chart_view/chart_window.h"
#include "ramulo/tracking/tracking_display.h"
#include "vtesting/temp_folder.h"
#include "vui/scripted_ui.h"
#include "vwin/clock.h"
#include "vwin/win.h"

namespace velmora::ramulo::chart {
namespace {

using velmora::ui::ScriptedUi;

// One message as the control's window received it, kept so that a test can check it after the
// mouse event is over.
struct Arrived {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text; // what message 1240's wParam points at
};
// Global because a window procedure is a plain function and can't reach the fixture; SetUp empties
// it so that no test sees another's messages.
std::vector<Arrived> arrived;

LRESULT RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages 1234 to 1240 are recorded and answered with 1; everything else gets the default
    // handling and leaves no record.
    if (message < 1234 || message > 1240) return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    Arrived record{message, wParam, lParam, {}};
    // For this message wParam is a pointer. The text is copied while the message is being handled,
    // so the record doesn't depend on how long the sender keeps it.
    if (message == kMsgGoToAction) record.text = reinterpret_cast<const char *>(wParam);
    arrived.push_back(record);
    return 1;
}

// App { A { A1 }, B }, A's handler "EvGo" transits to B.
class ChartWindowTest : public ::testing::Test {
  protected:
    // The class must be registered before a window of it can be created. The tree is complete
    // before a test calls Open.
    void SetUp() override {
        arrived.clear();
        WNDCLASS windowClass{0, &RecordingProc, "ChartTestControl"};
        vwin::RegisterClass(&windowClass);
        control = vwin::CreateWindow("ChartTestControl");
        a = chart.State(chart.app, "A");
        a1 = chart.State(a, "A1");
        b = chart.State(chart.app, "B");
        chart.Handler(a, "EvGo", "B", "OnGo");
        chart.tree.Select(chart.app);
    }
    // The chart goes first because it was given the control's handle; the class goes last, once
    // its window is destroyed.
    void TearDown() override {
        window.reset();
        vwin::DestroyWindow(control);
        vwin::UnregisterClass("ChartTestControl");
    }

    // Shows the chart and waits until it is exposed, so that mouse events and grabs meet a laid
    // out window. The fixture keeps ownership; the reference is good until TearDown.
    ChartWindow &Open() {
        // The control's move, as the tree ends up after it: the subtree copied under the new
        // parent, the original deleted.
        ChartHost host{chart.tree, control, ui, [this](Node state, Node newParent) {
                           // The copy comes before the delete, which takes the original subtree
                           // away. The moved state is thus a new node, and the old handle no
                           // longer finds it.
                           moves.push_back({state, newParent});
                           chart.tree.CopySubtree(state, newParent, InsertPlace::Last);
                           chart.tree.Delete(state);
                       }};
        window = std::make_unique<ChartWindow>(std::move(host));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    // A state's place in the chart's model. The layout's boxes, Selected() and Marked() use the
    // same index; it has to be asked again after the tree changes.
    int IndexOf(Node item) const { return window->Model().IndexOf(item); }
    // A canvas point at an offset from the box's top left corner. The default 5, 5 must hit the
    // state itself and not a child nested in it, as the tests drop on A while A1 lies inside.
    QPoint Inside(Node item, int dx = 5, int dy = 5) const {
        const Box &box = window->layout().GetBox(IndexOf(item));
        return window->CanvasPoint({box.x + dx, box.y + dy});
    }
    // A move with the left button held: the event's own button is none, as for any move, while the
    // set of pressed buttons has the left one.
    void DragHeld(QPoint to) {
        QMouseEvent move(QEvent::MouseMove, to, window->Canvas()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->Canvas(), &move);
    }

    // Time stands at 1000 ms until a test calls Advance, so how long a button is held doesn't
    // depend on the machine's speed.
    vwin::ManualClock clock{1000};
    testing::ChartTree chart;
    Node a = kNoNode, a1 = kNoNode, b = kNoNode;
    ScriptedUi ui;
    HWND control = nullptr;
    std::vector<std::pair<Node, Node>> moves;
    std::unique_ptr<ChartWindow> window;
};

TEST_F(ChartWindowTest, DraggingAStateOntoAnotherAsksTheControlToMoveIt) {
    ChartWindow &shown = Open();
    const QPoint from = Inside(b), to = Inside(a);
    QTest::mousePress(shown.Canvas(), Qt::LeftButton, {}, from);
    EXPECT_EQ(shown.Selected(), IndexOf(b));
    // Beyond the 200 ms within which a release moves nothing; DropsThatMoveNothing covers the
    // short side with 150.
    clock.Advance(250);
    DragHeld(to);
    EXPECT_EQ(shown.Canvas()->cursor().shape(), Qt::SizeAllCursor);
    DragHeld(Inside(chart.app, 2, 2) - QPoint(10, 10)); // off every box
    EXPECT_EQ(shown.Canvas()->cursor().shape(), Qt::ForbiddenCursor);
    DragHeld(to);
    // Takes the tree's selection off the application, so that the check after the drop can't pass
    // merely because SetUp selected it.
    chart.tree.Select(b);
    QTest::mouseRelease(shown.Canvas(), Qt::LeftButton, {}, to);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(b, a));
    EXPECT_EQ(chart.tree.Selected(), chart.app);
    EXPECT_EQ(shown.Canvas()->cursor().shape(), Qt::ArrowCursor);
    // The move deleted b's node, so from here on states are found by name and not by IndexOf(b).
    const ChartModel &after = shown.Model();
    ASSERT_GE(after.FindByName("B"), 0) << "the chart reads the moved tree";
    EXPECT_EQ(after.State(after.FindByName("B")).parent, after.FindByName("A"));
    EXPECT_EQ(shown.Selected(), after.FindByName("A"));
    const Box &newB = shown.layout().GetBox(after.FindByName("B"));
    const Box &newA = shown.layout().GetBox(after.FindByName("A"));
    EXPECT_TRUE(newB.x > newA.x && newB.Right() < newA.Right() && newB.Bottom() < newA.Bottom())
        << "laid out anew";
    // A's handler names its target as "B", so its line has to lead to the copied state's new
    // index.
    ASSERT_EQ(shown.layout().Transitions().size(), 1u);
    EXPECT_EQ(shown.layout().Transitions()[0].target, after.FindByName("B"));
}

TEST_F(ChartWindowTest, DropsThatMoveNothing) {
    struct Case {
        const char *name;
        std::uint64_t heldMs;
        Node source;
        Node target;
    };
    // Each case fails one condition. 150 ms is too short for a drag; A is A1's parent already; and
    // A moved into A1 would be deleted along with its own copy.
    const Case cases[] = {
        {"released within 200 ms", 150, b, a},
        {"on its own parent", 250, a1, a},
        {"inside its own subtree", 250, a, a1},
    };
    ChartWindow &shown = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from = Inside(c.source), to = Inside(c.target);
        QTest::mousePress(shown.Canvas(), Qt::LeftButton, {}, from);
        // Only the time since this case's press counts: the clock runs 1000, 1150, 1400, 1650 over
        // the three cases.
        clock.Advance(c.heldMs);
        DragHeld(to);
        QTest::mouseRelease(shown.Canvas(), Qt::LeftButton, {}, to);
        EXPECT_TRUE(moves.empty());
        // A refused drop still selects the state under the pointer, so the third case ends with A1
        // selected. The indexes stay valid because the tree never changes.
        EXPECT_EQ(shown.Selected(), IndexOf(c.target));
    }
}

TEST_F(ChartWindowTest, RightClickMenuCommandReachesTheControl) {
    ChartWindow &shown = Open();
    // The answer is scripted before the click, as the menu opens and is answered while the click
    // is handled.
    ui.Script().Choose(kCmdNewState);
    QTest::mouseClick(shown.Canvas(), Qt::RightButton, {}, Inside(a1));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "New State|Set As Default (greyed)|Delete State|Add Event Handler|-|Go To "
                                  "Entry (greyed)|Go To Exit (greyed)");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].message, kMsgNewState);
    // The control gets the state's index in the chart's model, not its tree node.
    EXPECT_EQ(arrived[0].wParam, static_cast<WPARAM>(IndexOf(a1)));
    EXPECT_TRUE(shown.isVisible());
}

TEST_F(ChartWindowTest, TransitionMenuJumpsToTheActionAndCloses) {
    ChartWindow &shown = Open();
    const Transition &line = shown.layout().Transitions().at(0);
    // Halfway between the ends, the point lies on the line: from (10, 20) to (50, 20) it would be
    // (30, 20).
    const Point middle{(line.segment.from.x + line.segment.to.x) / 2,
                       (line.segment.from.y + line.segment.to.y) / 2};
    ui.Script().Choose(static_cast<int>(kFirstTransitionCommand));
    QTest::mouseClick(shown.Canvas(), Qt::LeftButton, {}, shown.CanvasPoint(middle));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "A -> B:  EvGo");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].message, kMsgGoToAction);
    // Only the action's name is looked for, so the rest of the text may change without breaking
    // this test.
    EXPECT_NE(arrived[0].text.find("OnGo"), std::string::npos) << arrived[0].text;
    EXPECT_FALSE(shown.isVisible());
    // Going to an action ends the dialog as rejected, whereas the state command above leaves the
    // chart open.
    EXPECT_EQ(shown.result(), QDialog::Rejected);
}

TEST_F(ChartWindowTest, MessageToTheDialogWindowClosesTheChart) {
    ChartWindow &shown = Open();
    ASSERT_NE(shown.DialogWindow(), nullptr);
    // SendMessage returns after the message is handled, so the window is already hidden on the
    // next line; the 1 is the chart's answer.
    EXPECT_EQ(vwin::SendMessage(shown.DialogWindow(), kMsgCloseChart, 0, 0), 1);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(arrived.empty());
}

// The whole file as bytes. A file that can't be opened gives an empty vector, which the size check
// catches before any byte is indexed.
std::vector<char> Read(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Four bytes, lowest first, put together from the highest down: 2C 01 00 00 gives 0, 0, 1, then 1
// * 256 + 44 = 300. The unsigned cast keeps bytes above 127 from turning negative.
int Le32(const std::vector<char> &bytes, std::size_t at) {
    int value = 0;
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}
// The bit of pixel (x, y) counted from the top: 0 black, 1 white.
int BitAt(const std::vector<char> &bytes, int width, int height, int x, int y) {
    // Rows are padded to whole groups of 32 bits: width 300 gives 331 / 32 = 10 groups, 40 bytes.
    const int stride = (width + 31) / 32 * 4;
    // The pixels start after 62 bytes: headers of 14 and 40 and two palette entries of 4. Rows are
    // stored bottom up, so the top row is the last one.
    const auto at = static_cast<std::size_t>(62 + (height - 1 - y) * stride + x / 8);
    // The leftmost pixel of a byte is its highest bit: x = 10 is in byte 1, shifted down by 7 - 2
    // = 5.
    return (static_cast<unsigned char>(bytes[at]) >> (7 - x % 8)) & 1;
}

TEST_F(ChartWindowTest, BitmapOfWhatTheWindowShows) {
    vtesting::TempFolder folder;
    ChartWindow &shown = Open();
    shown.resize(300, 200);
    // Lets the resize reach the canvas before its size is read and clicked on.
    QCoreApplication::processEvents();
    const std::string path = folder.File("chart.bmp");
    // Two answers in the order they are asked for: the menu's command, then the file name.
    ui.Script().Choose(kCmdSaveBmp).SaveAs(path);
    QTest::mouseClick(shown.Canvas(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(ui.Shown().at(0).text, "Save as BMP file|Save as TXT file|Save as SVG file|Save as PNG file");
    const std::vector<char> bytes = Read(path);
    const int width = shown.Canvas()->width(), height = shown.Canvas()->height();
    ASSERT_GE(bytes.size(), 62u);
    EXPECT_EQ(Le32(bytes, 18), width);
    EXPECT_EQ(Le32(bytes, 22), height);
    EXPECT_EQ(bytes.size(), 62u + static_cast<std::size_t>((width + 31) / 32 * 4 * height));
    const QPoint edge = Inside(chart.app, 0, 40);
    EXPECT_EQ(BitAt(bytes, width, height, edge.x(), edge.y()), 0); // the root box's left edge
    EXPECT_EQ(BitAt(bytes, width, height, 5, 5), 1);               // the background
}

TEST_F(ChartWindowTest, SvgAndPngOfTheWholeChartInColour) {
    vtesting::TempFolder folder;
    ChartWindow &shown = Open();
    shown.resize(120, 90); // far smaller than the chart: the exports hold all of it
    QCoreApplication::processEvents();
    ui.Script().Choose(kCmdSaveSvg).SaveAs(folder.File("chart.svg"));
    QTest::mouseClick(shown.Canvas(), Qt::RightButton, {}, QPoint(5, 5));
    ui.Script().Choose(kCmdSavePng).SaveAs(folder.File("chart.png"));
    QTest::mouseClick(shown.Canvas(), Qt::RightButton, {}, QPoint(5, 5));
    // Both menus and both file prompts really came up; an answer left over would mean that an
    // export never asked.
    EXPECT_TRUE(ui.Script().empty());

    const Size extent = shown.layout().Extent();
    QSvgRenderer svg(QString::fromStdString(folder.File("chart.svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), QSize(extent.width, extent.height));
    EXPECT_TRUE(svg.elementExists("state-" + QString::number(IndexOf(b))));
    EXPECT_TRUE(svg.elementExists("transition-0"));

    QImage png(QString::fromStdString(folder.File("chart.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(extent.width, extent.height));
    const Box &bBox = shown.layout().GetBox(IndexOf(b));
    // Near the lower right corner, inside the frame. The image has the layout's size, so box
    // coordinates serve as pixel coordinates.
    const QColor inside = png.pixelColor(bBox.Right() - 4, bBox.Bottom() - 4);
    EXPECT_NE(inside, QColor(Qt::white)) << "depth shading";
    EXPECT_NE(inside, QColor(Qt::black));
}

TEST_F(ChartWindowTest, TrackingRecordOutlinesTheCurrentStatesAndFollowsChanges) {
    struct Host final : tracking::TrackingHost {
        bool IsDebuggerActive() override { return true; }
        std::string ActiveProjectName() override { return "P"; }
        void OutputLine(std::string_view) override {}
    } host;
    tracking::TrackingDisplay display(chart.tree, host);
    ChartWindow &shown = Open();
    // The reverse of NodeAtIndex, by trying the first 100 numbers. A tracking record counts states
    // by the tree's numbering, so the chart's index isn't used here; -1 means not found.
    const auto numberOf = [&](Node item) {
        for (int n = 0; n < 100; ++n)
            if (chart.tree.NodeAtIndex(chart.app, n) == item) return n;
        return -1;
    };
    display.Apply({numberOf(a1), "App"});
    // The whole path is marked, from the root at index 0 down to the current state.
    const std::vector<int> chain{0, IndexOf(a), IndexOf(a1)};
    // Retried while events are processed, as the chart need not have taken up the record when
    // Apply returns.
    QTRY_VERIFY(shown.Marked() == chain);
    const Box &a1Box = shown.layout().GetBox(IndexOf(a1));
    const QImage image = shown.VisibleImage();
    // Halfway down A1's left edge, where its outline is drawn.
    const QPoint edge = shown.CanvasPoint({a1Box.x, a1Box.y + a1Box.height / 2});
    EXPECT_EQ(image.pixelColor(edge), QColor(255, 0, 0));

    display.Apply({numberOf(b), "App"});
    const std::vector<int> moved{0, IndexOf(b)};
    QTRY_VERIFY(shown.Marked() == moved);
    // The same pixel again: A1's outline must lose its red once B is current.
    EXPECT_NE(shown.VisibleImage().pixelColor(edge), QColor(255, 0, 0));
}

} // namespace
} // namespace velmora::ramulo::chart
