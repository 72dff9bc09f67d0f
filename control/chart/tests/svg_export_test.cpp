/*
 * Builds a small state tree, lays it out and checks the SVG text ChartSvg makes of it. Box
 * geometry and colours are compared after an XML parse, so attribute order does not matter there,
 * while escaped names and the arc's path are searched for in the raw string. Element ids carry
 * model indices: here the root is 0, A is 1, B is 2 and B1 is 3.
 */
#include "ramulo/chart/svg_export.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>
#include <string>

#include "chart_tree.h"

namespace velmora::ramulo::chart {
namespace {

using testing::ChartTree;

struct Element {
    std::map<std::string, std::string> attributes;
    std::string text;
};

// Every element with an id, read back with Qt's XML reader; fails the test on malformed XML.
std::map<std::string, Element> ElementsById(const std::string &svg, std::string &rootName) {
    std::map<std::string, Element> elements;
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    std::string open;
    // atEnd() is also true after a parse error, so malformed input ends the loop and is reported
    // once behind it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Taken before the id check, so the root needs no id; the caller must pass an empty
            // string.
            if (rootName.empty()) rootName = reader.name().toString().toStdString();
            const QString id = reader.attributes().value("id").toString();
            if (id.isEmpty()) continue;
            Element element;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.attributes[attribute.name().toString().toStdString()] =
                    attribute.value().toString().toStdString();
            open = id.toStdString();
            // For a repeated id the last element is kept.
            elements[open] = element;
        }
    }
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << svg;
    return elements;
}

TEST(SvgExport, WholeChartInWellFormedSvgWithCurrentStatesInRed) {
    ChartTree chart("App&<Co>");
    const Node a = chart.State(chart.app, "A");
    const Node b = chart.State(chart.app, "B");
    chart.State(b, "B1");
    chart.Handler(a, "EV_\"GO\"", "B");
    chart.Handler(b, "EV_SELF", "B");
    const ChartModel model = ChartModel::Build(chart.tree, chart.app);
    const MonospaceMetrics metrics;
    ChartLayout layout;
    layout.Update(model, metrics);

    SvgOptions options;
    options.selected = 1;
    options.marked = {3};
    const std::string svg = ChartSvg(model, layout, metrics, options);
    std::string rootName;
    const std::map<std::string, Element> elements = ElementsById(svg, rootName);
    EXPECT_EQ(rootName, "svg");
    for (int i = 0; i < model.size(); ++i) {
        const auto found = elements.find("state-" + std::to_string(i));
        // Ends the test on a missing box, since the iterator is dereferenced below.
        ASSERT_NE(found, elements.end()) << i;
        const Box &box = layout.GetBox(i);
        EXPECT_EQ(found->second.attributes.at("x"), std::to_string(box.x));
        EXPECT_EQ(found->second.attributes.at("height"), std::to_string(box.height));
        EXPECT_EQ(found->second.attributes.at("stroke"), i == 3 ? "#ff0000" : "#000000") << i;
    }
    EXPECT_EQ(elements.at("state-1").attributes.at("fill"), "#ffff64");
    EXPECT_TRUE(elements.count("transition-0"));
    EXPECT_TRUE(elements.count("transition-1"));
    EXPECT_NE(svg.find(">App&amp;&lt;Co&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>EV_&quot;GO&quot;</title>"), std::string::npos);
    // The self transition of B (128 high, so radius 32): the large arc against the sweep.
    const Box &bBox = layout.GetBox(2);
    ASSERT_EQ(bBox.height, 128);
    // The circle's centre is the box's corner: from 32 right of it, round the outside, to 32 below
    // it is 270 degrees, hence large-arc flag 1 with sweep flag 0.
    const std::string arc = "M " + std::to_string(bBox.x + 32) + " " + std::to_string(bBox.y) +
                            " A 32 32 0 1 0 " + std::to_string(bBox.x) + " " + std::to_string(bBox.y + 32);
    EXPECT_NE(svg.find(arc), std::string::npos) << svg;
}

TEST(SvgExport, ControlCharactersAreLeftOut) {
    // The literal is split because a hex escape takes every hex digit that follows, so the b would
    // become part of it. Below 0x20, XML 1.0 allows tab but not 0x01.
    EXPECT_EQ(XmlEscaped("a\x01"
                         "b\tc"),
              "a"
              "b\tc");
}

} // namespace
} // namespace velmora::ramulo::chart
