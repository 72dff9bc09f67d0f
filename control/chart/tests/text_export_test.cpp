/*
 * Compares TextDiagram's output with strings put together column by column. A label cell is 20
 * wide and an arrow 4, so a state at depth n has its arrow at column 24n - 4 and its label at 24n,
 * as long as no label before it on the line exceeds 20 characters.
 */
#include "ramulo/chart/text_export.h"

#include <gtest/gtest.h>

#include <string>

#include "chart_tree.h"

namespace velmora::ramulo::chart {
namespace {

using testing::ChartTree;

// Without the size check the unsigned subtraction would wrap for a label over 20 characters.
std::string Padded(const std::string &label) {
    return label + std::string(label.size() < 20 ? 20 - label.size() : 0, ' ');
}
std::string Spaces(std::size_t count) {
    return std::string(count, ' ');
}

TEST(TextExport, NestedStatesStandInTheColumnsOfTheirDepth) {
    ChartTree chart("Root");
    const Node a = chart.State(chart.app, "A");
    chart.Handler(a, "EV_X", "B"); // handlers, entries and exits are no children of the diagram
    chart.State(a, "A1");
    chart.State(a, "A2");
    chart.State(chart.app, "B");
    // The first line follows the first children down. Below it a bar stands at column 20 while B
    // is still to come and at 44 (20 + 1 + 23) while A2 is; after A2 only the bar at 20 is left.
    const std::string expected = Padded("Root") + "--->" + Padded("A  (default)") + "--->" +
                                 Padded("A1  (default)") + "\r\n" + Spaces(20) + "|" + Spaces(23) + "|" +
                                 Spaces(23) + "\r\n" + Spaces(44) + "--->" + Padded("A2") + "\r\n" +
                                 Spaces(20) + "|" + Spaces(23) + Spaces(24) + "\r\n" + Spaces(20) + "--->" +
                                 Padded("B") + "\r\n" + Spaces(20 + 24) + "\r\n";
    EXPECT_EQ(TextDiagram(chart.tree, chart.app), expected);
}

TEST(TextExport, ApplicationWithoutStatesHasNoLineEnd) {
    ChartTree chart("Lonely");
    EXPECT_EQ(TextDiagram(chart.tree, chart.app), Padded("Lonely"));
}

TEST(TextExport, LongLabelIsWrittenWholeAndPushesTheLineRight) {
    ChartTree chart("Root");
    const Node longState = chart.State(chart.app, "S");
    // Replaces the whole label, default suffix included, so C's label starts at column 53 (20 + 4
    // + 25 + 4) instead of 48.
    chart.tree.SetLabel(longState, "Twenty_five_characters_xy");
    chart.State(longState, "C");
    EXPECT_EQ(TextDiagram(chart.tree, chart.app).substr(0, 20 + 4 + 25 + 4 + 20 + 2),
              Padded("Root") + "--->Twenty_five_characters_xy--->" + Padded("C  (default)") + "\r\n");
}

TEST(TextExport, DeepSiblingsAfterAShallowerChain) {
    // Root > A > B > C, then C2 beside C, then D beside A: each sibling line starts in its column.
    ChartTree chart("R");
    const Node a = chart.State(chart.app, "A");
    const Node b = chart.State(a, "B");
    chart.State(b, "C");
    chart.State(b, "C2");
    chart.State(chart.app, "D");
    const std::string text = TextDiagram(chart.tree, chart.app);
    // The leading line end pins the line's start: C2's own line has no bar at column 20, though D
    // is still to come.
    EXPECT_NE(text.find("\r\n" + Spaces(20 + 24 + 24) + "--->" + Padded("C2") + "\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n" + Spaces(20) + "--->" + Padded("D") + "\r\n"), std::string::npos) << text;
}

} // namespace
} // namespace velmora::ramulo::chart
