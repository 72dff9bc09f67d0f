/*
 * Builds small state trees, lays them out with fixed-width metrics and compares boxes, transition
 * lines and hit tests with exact pixel values. A ChartTree becomes a ChartModel, which ChartLayout
 * turns into boxes and transitions; boxes are addressed by the model's preorder state number, with
 * the application as 0. The expected numbers share one geometry: the root at (50,50), 32 pixels of
 * margin and gap, and a name line above the children. A change to any of these moves most
 * expectations at once.
 */
#include "ramulo/chart/chart_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_tree.h"

namespace velmora::ramulo::chart {
namespace {

using testing::ChartTree;

// 8 pixels a character, 16 a line: a one-letter leaf is 40 by 48.
const MonospaceMetrics kMetrics;

// Keeps the model beside the layout made from it, because box numbers and transition ends are
// state numbers of that model and some layout queries take it as an argument.
struct Laid {
    ChartModel model;
    ChartLayout layout;
};

// Runs the whole path from tree to layout with one Update on a fresh layout, so no cell size from
// an earlier pass can affect the result.
Laid LayOut(const ChartTree &chart, int maxLevel = kDefaultMaxLevel, const TextMetrics &metrics = kMetrics) {
    Laid laid{ChartModel::Build(chart.tree, chart.app), ChartLayout(maxLevel)};
    laid.layout.Update(laid.model, metrics);
    return laid;
}

struct GridCase {
    int children;
    GridShape grid;
    Size rootSize;
};

// Children "S0".."S9" are 48 by 48; the root "App" has a 24 by 16 name.
TEST(ChartGrid, ChildrenSitInANearSquareGrid) {
    // A root's width is 48 per column, 32 between columns and 32 at each side; its height adds 16
    // for the name. Five children in 3 columns and 2 rows give 3 * 48 + 2 * 32 + 64 = 272 by 2 *
    // 48 + 32 + 64 + 16 = 208.
    const std::vector<GridCase> cases = {
        {1, {1, 1}, {112, 128}}, {2, {2, 1}, {192, 128}}, {3, {2, 2}, {192, 208}},
        {4, {2, 2}, {192, 208}}, {5, {3, 2}, {272, 208}}, {10, {4, 3}, {352, 288}},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE("children: " + std::to_string(c.children));
        EXPECT_EQ(GridFor(c.children), c.grid);
        ChartTree chart;
        for (int k = 0; k < c.children; ++k)
            chart.State(chart.app, "S" + std::to_string(k));
        const Laid laid = LayOut(chart);
        const Box &root = laid.layout.GetBox(0);
        EXPECT_EQ((Point{root.x, root.y}), kRootOrigin);
        EXPECT_EQ((Size{root.width, root.height}), c.rootSize);
        // The extent leaves 50 pixels before the root, its origin, and 50 after it.
        EXPECT_EQ(laid.layout.Extent(), (Size{c.rootSize.width + 100, c.rootSize.height + 100}));
        for (int k = 0; k < c.children; ++k) {
            const Box &child = laid.layout.GetBox(k + 1);
            // Children fill the grid row by row. The step of 80 is a 48 pixel box plus the gap of
            // 32, and the first child is 32 right of and 48 below the root's corner. With 3
            // columns, child 4 is in column 1 of row 1, at (162, 178).
            const int column = k % c.grid.columns;
            const int row = k / c.grid.columns;
            EXPECT_EQ((Point{child.x, child.y}), (Point{82 + 80 * column, 98 + 80 * row})) << "child " << k;
            EXPECT_TRUE(child.placed);
        }
    }
}

TEST(ChartGrid, SingleChildRootIsAsWideAsTheWiderOfChildAndName) {
    struct Case {
        const char *root;
        const char *child;
        int width;
    };
    // The root name's 23 characters + 32, or the 13-character child's 136 + 64.
    for (const Case &c : {Case{"ApplicationWithLongName", "C", 216}, Case{"A", "LongChildName", 200}}) {
        ChartTree chart(c.root);
        chart.State(chart.app, c.child);
        EXPECT_EQ(LayOut(chart).layout.GetBox(0).width, c.width) << c.root;
    }
}

// A cell's width outlives an Update with a smaller font and is given up by Clear, so a layout that
// is reused can be wider than a new one.
TEST(ChartGrid, CellsTakeTheirColumnsWidthAndRowsHeightAndNeverShrink) {
    ChartTree chart;
    chart.State(chart.app, "Wide_state"); // 80 + 32
    chart.State(chart.app, "B");
    chart.State(chart.app, "C");
    Laid laid = LayOut(chart);
    EXPECT_EQ(laid.layout.GetBox(3).cellWidth, 112); // C sits under the wide state
    // The origin, the margin, the wide column and the gap add up to 226; B starts after the column
    // even though its own box is narrow.
    EXPECT_EQ(laid.layout.GetBox(2).x, 50 + 32 + 112 + 32);
    // At 4 pixels a character C needs 4 + 32 = 36 and the wide state 40 + 32 = 72. The cell still
    // holds 112 from the first pass, and 72 appears after Clear.
    laid.layout.Update(laid.model, MonospaceMetrics(4, 8, 6));
    EXPECT_EQ(laid.layout.GetBox(3).width, 36);
    EXPECT_EQ(laid.layout.GetBox(3).cellWidth, 112);
    laid.layout.Clear();
    laid.layout.Update(laid.model, MonospaceMetrics(4, 8, 6));
    EXPECT_EQ(laid.layout.GetBox(3).cellWidth, 72);
}

// App > A > B > C with the maximum level 2: B is drawn as a leaf, C gets no box, and the
// transitions from and to C are neither drawn nor listed.
TEST(ChartLevels, CompositeAtTheMaximumLevelIsALeaf) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    const Node b = chart.State(a, "B");
    const Node c = chart.State(b, "C");
    // The targets "A" and "c" both exist in the model, so with the limit of 2 the missing box of C
    // is what removes the first two transitions, not an unknown name.
    chart.Handler(c, "EV_UP", "A");
    chart.Handler(a, "EV_DOWN", "c");
    chart.Handler(b, "EV_B", "A");
    const Laid laid = LayOut(chart, 2);
    EXPECT_FALSE(laid.layout.IsComposite(laid.model, 2));
    EXPECT_EQ((Size{laid.layout.GetBox(2).width, laid.layout.GetBox(2).height}), (Size{40, 48}));
    // B's leaf width of 40 plus 64 for the margins; the hidden C adds nothing.
    EXPECT_EQ(laid.layout.GetBox(1).width, 104);
    EXPECT_FALSE(laid.layout.GetBox(3).placed);
    ASSERT_EQ(laid.layout.Transitions().size(), 1u);
    EXPECT_EQ(laid.layout.Transitions()[0].label, "EV_B");
    const Box &leaf = laid.layout.GetBox(2);
    // A point just above the bottom edge of B still belongs to B, whose number stays 2 although C
    // has no box.
    EXPECT_EQ(laid.layout.StateAt({leaf.x + 20, leaf.Bottom() - 2}), 2);

    const Laid deeper = LayOut(chart, 3);
    EXPECT_TRUE(deeper.layout.GetBox(3).placed);
    EXPECT_EQ(deeper.layout.Transitions().size(), 3u);
}

// Transitions are ordered by source state number, not by when handlers were added: the
// application's EV_HOME was added last and comes first. Target names match without regard to case,
// and an empty target makes an internal transition, which has no line.
TEST(ChartTransitions, OnlyTransitionsToKnownStatesAreDrawnAndLabelsStayInStep) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    chart.State(chart.app, "B");
    chart.Handler(a, "EV_NOWHERE", "Missing");
    chart.Handler(a, "EV_STAY", "");
    chart.Handler(a, "EV_CASE", "b");
    chart.Handler(chart.app, "EV_HOME", "APP");
    const Laid laid = LayOut(chart);
    const std::vector<Transition> &drawn = laid.layout.Transitions();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].label, "EV_HOME");
    EXPECT_EQ(drawn[0].source, 0);
    EXPECT_EQ(drawn[0].target, 0);
    EXPECT_EQ(drawn[1].label, "EV_CASE");
    EXPECT_EQ(drawn[1].source, 1);
    EXPECT_EQ(drawn[1].target, 2);
}

struct LineCase {
    const char *name;
    const char *from;
    const char *to;
    Segment segment;
};

// App (50,50 176x128) holding A (82,98 40x48) and B (154,98 40x48).
TEST(ChartTransitions, LinesJoinTheFacingEdges) {
    // A spans x 82 to 122 and B 154 to 194, both with their vertical middle at 98 + 24 = 122. The
    // horizontal centres are 138 for App, 102 for A and 174 for B. Between parent and child both
    // ends are on top edges, so the line runs down inside the parent.
    const std::vector<LineCase> cases = {
        {"side by side: between the vertical middles", "A", "B", {{122, 122}, {154, 122}, 0}},
        {"back again", "B", "A", {{154, 122}, {122, 122}, 0}},
        {"parent to child: the horizontal centres at the top edges", "App", "A", {{138, 50}, {102, 98}, 0}},
        {"child to parent", "B", "App", {{174, 98}, {138, 50}, 0}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        ChartTree chart;
        const Node a = chart.State(chart.app, "A");
        const Node b = chart.State(chart.app, "B");
        const std::string from = c.from;
        // The source is given as a node but the target as a name, so each case's "from" must be
        // mapped to its node here.
        chart.Handler(from == "A" ? a : from == "B" ? b : chart.app, "EV", c.to);
        const Laid laid = LayOut(chart);
        ASSERT_EQ(laid.layout.Transitions().size(), 1u);
        EXPECT_EQ(laid.layout.Transitions()[0].segment, c.segment);
    }
}

TEST(ChartTransitions, ArrowheadTrailsTheTipByTwentyDegreesEachSide) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    chart.State(chart.app, "B");
    chart.Handler(a, "EV", "B");
    const Laid laid = LayOut(chart);
    // Truncation applies to the final coordinates: 154 - 9.40 = 144.60 becomes 144, 122 - 3.42 =
    // 118.58 becomes 118 and 122 + 3.42 = 125.42 becomes 125. The head is therefore 4 pixels above
    // the line and 3 below it.
    const Transition &t = laid.layout.Transitions()[0];
    // 10 cos 20 = 9.40, 10 sin 20 = 3.42, truncated.
    EXPECT_EQ(t.arrowhead, (std::array<Point, 3>{Point{154, 122}, Point{144, 118}, Point{144, 125}}));
}

// With 2 pixels a character, a child under its column's wider first state is centred a little
// to the left of it: C (34 wide) under the first state (36 + 2k wide) in a 2x2 grid.
TEST(ChartTransitions, NearlyStraightEndsAreJoinedOnTheirAverage) {
    // The line field holds the ends as computed from the boxes, and segment holds them after
    // straightening.
    struct Case {
        const char *upper;
        Segment line;
        Segment segment;
    };
    // The centre of C is at 82 + 17 = 99. "AAAA" is 40 wide with its centre at 102, so the ends
    // differ by 3 and both move to (99 + 102) / 2 = 100, rounded down. "AAAAA" has its centre at
    // 103, and a difference of 4 leaves the line slanted.
    const std::vector<Case> cases = {
        {"AA", {{99, 178}, {100, 146}, 0}, {{99, 178}, {99, 146}, 0}},
        {"AAAA", {{99, 178}, {102, 146}, 0}, {{100, 178}, {100, 146}, 0}},
        {"AAAAA", {{99, 178}, {103, 146}, 0}, {{99, 178}, {103, 146}, 0}},
        {"AAAAAAAA", {{99, 178}, {106, 146}, 0}, {{99, 178}, {106, 146}, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.upper);
        ChartTree chart;
        chart.State(chart.app, c.upper);
        chart.State(chart.app, "B");
        // C must be the third state to get the first cell of the second row, directly below the
        // upper state; B just fills the cell between them.
        chart.Handler(chart.State(chart.app, "C"), "EV", c.upper);
        const Laid laid = LayOut(chart, kDefaultMaxLevel, MonospaceMetrics(2, 16, 12));
        const Transition &t = laid.layout.Transitions()[0];
        EXPECT_EQ(t.line, c.line);
        EXPECT_EQ(t.segment, c.segment);
        // The arrowhead's tip follows the straightened end; taken from the line field it would be
        // beside the drawn line.
        EXPECT_EQ(t.arrowhead[0], c.segment.to);
    }
}

TEST(ChartTransitions, SelfTransitionArcOutsideTheTopLeftCorner) {
    struct Case {
        int boxHeight;
        int radius;
    };
    // The expected radius is a quarter of the box height in whole pixels, at most 35: 48 / 4 = 12,
    // 143 / 4 = 35, and 144 / 4 = 36 is cut to 35.
    for (const Case &c : {Case{48, 12}, Case{143, 35}, Case{144, 35}, Case{200, 35}}) {
        SCOPED_TRACE("box height " + std::to_string(c.boxHeight));
        ChartTree chart;
        const Node s = chart.State(chart.app, "S");
        chart.Handler(s, "EV_AGAIN", "S");
        // A leaf is 32 pixels taller than its text line, so the line height passed in is the
        // wanted box height less 32.
        const Laid laid = LayOut(chart, kDefaultMaxLevel, MonospaceMetrics(8, c.boxHeight - 32, 12));
        const Box &box = laid.layout.GetBox(1);
        ASSERT_EQ(box.height, c.boxHeight);
        const Transition &t = laid.layout.Transitions()[0];
        // The arc leaves the left edge one radius below the corner and ends on the top edge one
        // radius to its right, so the arrow points down. With x 82 and radius 12 the tip is at 94,
        // and 94 - 3.64 and 94 + 3.64 truncate to 90 and 97, hence the offsets -4 and +3.
        EXPECT_EQ(t.segment, (Segment{{box.x, box.y + c.radius}, {box.x + c.radius, box.y}, c.radius}));
        EXPECT_EQ(t.arrowhead[0], (Point{box.x + c.radius, box.y}));
        EXPECT_EQ(t.arrowhead[1], (Point{box.x + c.radius - 4, box.y - 10})); // 10 tan 20 = 3.64
        EXPECT_EQ(t.arrowhead[2], (Point{box.x + c.radius + 3, box.y - 10}));
    }
}

TEST(ChartHitTest, ArcHitsOnItsCircleOutsideTheBox) {
    // The centre shares its x with the start and its y with the end, which is the corner of the
    // box.
    const Segment arc{{82, 285}, {117, 250}, 35}; // centre (82, 250)
    struct Case {
        Point point;
        bool hit;
    };
    // The point (82, 289) is 39 from the centre and still hits, as the radius may be missed by a
    // few pixels. The centre itself misses, so the disc is not filled, and (37, 250) at distance
    // 45 is too far out.
    const std::vector<Case> cases = {
        {{47, 250}, true},  {{82, 215}, true},   {{117, 247}, true},
        {{82, 289}, true},  {{102, 279}, false}, // on the circle, but inside the box's quarter
        {{37, 250}, false}, {{82, 250}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SegmentHit(arc, c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST(ChartHitTest, StraightSegmentsWithinFivePixels) {
    struct Case {
        Segment segment;
        Point point;
        bool hit;
    };
    // The distance must be less than 5, and on the diagonal it is taken along an axis, not at
    // right angles: (150, 155) is about 3.5 from the line but 5 below it, and misses. Points past
    // an end miss even when they are exactly on the extended line, whichever way the segment runs.
    const std::vector<Case> cases = {
        {{{100, 100}, {100, 200}, 0}, {104, 150}, true},  {{{100, 100}, {100, 200}, 0}, {105, 150}, false},
        {{{100, 200}, {100, 100}, 0}, {100, 201}, false}, {{{100, 100}, {200, 100}, 0}, {150, 96}, true},
        {{{100, 100}, {200, 100}, 0}, {99, 100}, false},  {{{100, 100}, {200, 200}, 0}, {150, 154}, true},
        {{{100, 100}, {200, 200}, 0}, {150, 155}, false}, {{{100, 100}, {200, 200}, 0}, {201, 201}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SegmentHit(c.segment, c.point), c.hit) << c.point.x << "," << c.point.y;
}

// A (82,98) B (154,98) / C (82,178) D (154,178), all 40x48: A -> D and B -> C cross at (138, 162).
TEST(ChartHitTest, CrossingTransitionsAreBothListed) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    const Node b = chart.State(chart.app, "B");
    chart.State(chart.app, "C");
    chart.State(chart.app, "D");
    chart.Handler(a, "EV_AD", "D");
    chart.Handler(b, "EV_BC", "C");
    const Laid laid = LayOut(chart);
    // States placed diagonally are joined corner to corner: the bottom right of A to the top left
    // of D.
    EXPECT_EQ(laid.layout.Transitions()[0].segment, (Segment{{122, 146}, {154, 178}, 0}));
    EXPECT_EQ(laid.layout.Transitions()[1].segment, (Segment{{154, 146}, {122, 178}, 0}));
    EXPECT_EQ(laid.layout.TransitionsAt({138, 162}), (std::vector<int>{0, 1}));
    // At x = 140 the first line is at y = 164 and the second at y = 160, so y = 163 is within
    // reach of both. At x = 126 the second line is at y = 174, far from 150.
    EXPECT_EQ(laid.layout.TransitionsAt({140, 163}), (std::vector<int>{0, 1}));
    EXPECT_EQ(laid.layout.TransitionsAt({126, 150}), (std::vector<int>{0}));
    // The crossing is in the gap between the four children, so the state there is the application.
    EXPECT_EQ(laid.layout.StateAt({138, 162}), 0);
}

TEST(ChartHitTest, TheInnermostStateStrictlyInsideWins) {
    ChartTree chart;
    chart.State(chart.app, "A");
    const Laid laid = LayOut(chart);
    struct Case {
        Point point;
        int state;
    };
    // App 50,50 112x128; A 82,98 40x48.
    for (const Case &c : {Case{{100, 120}, 1}, Case{{82, 120}, 0}, Case{{60, 60}, 0}, Case{{50, 60}, -1},
                          Case{{162, 60}, -1}, Case{{10, 10}, -1}})
        EXPECT_EQ(laid.layout.StateAt(c.point), c.state) << c.point.x << "," << c.point.y;
}

TEST(ChartModelBuild, StatesInPreorderWithTheirNames) {
    ChartTree chart;
    const Node a = chart.State(chart.app, "A");
    chart.State(a, "A1");
    chart.State(chart.app, "B");
    // The current state is recognised by its tree image, so it is set before the model is built.
    chart.view.SetImage(a, IMG_CURRENT_STATE);
    const ChartModel model = ChartModel::Build(chart.tree, chart.app);
    ASSERT_EQ(model.size(), 4);
    EXPECT_EQ(model.State(1).name, "A");
    EXPECT_EQ(model.State(1).label, "A  (default)");
    // subtreeEnd is one past the last descendant: A is 1 and A1 is 2, so the subtree of A is the
    // range 1 to 2.
    EXPECT_EQ(model.State(1).subtreeEnd, 3);
    EXPECT_EQ(model.State(2).depth, 2);
    EXPECT_EQ(model.State(3).parent, 0);
    EXPECT_EQ(model.State(0).children, (std::vector<int>{1, 3}));
    EXPECT_EQ(model.CurrentStates(), (std::vector<int>{1}));
    // The search ignores case.
    EXPECT_EQ(model.FindByName("a1"), 2);
    EXPECT_TRUE(ChartModel::Build(chart.tree, kNoNode).empty());
    EXPECT_TRUE(ChartModel::Build(chart.tree, chart.tree.Parent(chart.app)).empty()); // the project
}

} // namespace
} // namespace velmora::ramulo::chart
