/*
 * Writes a laid-out chart as SVG text. ChartSvg runs a writer once, which appends the background,
 * then the boxes, then the transitions to a single string. Positions and shapes come from the
 * layout, names and default marks from the model, and the metrics supply just the text baseline.
 * SVG paints in document order, so going up the indexes puts nested boxes over their parents, and
 * the transitions end up on top of all boxes.
 */
#include "ramulo/chart/svg_export.h"

#include <algorithm>
#include <array>

namespace velmora::ramulo::chart {
namespace {

// Fills by depth, so that nested boxes stand apart; the selection and the markers as drawn on
// screen.
constexpr std::array<const char *, 4> kDepthFills = {"#e8f0fb", "#fdf3e1", "#e6f5ea", "#f4e9f7"};
constexpr const char *kSelectedFill = "#ffff64";
constexpr const char *kDefaultMarkerFill = "#c80000";
constexpr const char *kMarkedStroke = "#ff0000";
constexpr const char *kLineColour = "#000000";

std::string Num(int value) {
    return std::to_string(value);
}

// Gives the form of the points attribute, pairs parted by blanks: "1,2 3,4 5,6".
std::string PointsText(const std::array<Point, 3> &points) {
    std::string text;
    for (const Point &point : points) {
        if (!text.empty()) text += ' ';
        text += Num(point.x) + "," + Num(point.y);
    }
    return text;
}

// Holds references to its arguments, so it must not outlive them; ChartSvg uses it as a temporary
// within one expression.
class SvgWriter {
  public:
    SvgWriter(const ChartModel &model, const ChartLayout &layout, const TextMetrics &metrics,
              const SvgOptions &options)
        : model_(model), layout_(layout), metrics_(metrics), options_(options) {}

    std::string Write() {
        const Size extent = layout_.Extent();
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(extent.width) +
                "\" height=\"" + Num(extent.height) + "\" viewBox=\"0 0 " + Num(extent.width) + " " +
                Num(extent.height) + "\">\n";
        // An SVG has no background of its own, so without this rectangle the chart would be
        // transparent.
        out_ += "<rect x=\"0\" y=\"0\" width=\"" + Num(extent.width) + "\" height=\"" + Num(extent.height) +
                "\" fill=\"#ffffff\"/>\n";
        out_ += "<g font-family=\"" + XmlEscaped(options_.fontFamily) + "\" font-size=\"" +
                Num(options_.fontPixelSize) + "px\">\n";
        // The smaller of the two counts keeps the indexes valid for both model and layout if they
        // differ in size. States below the maximum level have boxes that were never placed and are
        // skipped.
        const int states = std::min(model_.size(), static_cast<int>(layout_.Boxes().size()));
        for (int i = 0; i < states; ++i)
            if (layout_.GetBox(i).placed) State(i);
        const std::vector<Transition> &transitions = layout_.Transitions();
        for (std::size_t i = 0; i < transitions.size(); ++i)
            TransitionFigure(static_cast<int>(i), transitions[i]);
        out_ += "</g>\n</svg>\n";
        // Returning a member would copy it; the move avoids that but gives up the text, so Write
        // can serve only once per writer.
        return std::move(out_);
    }

  private:
    void State(int index) {
        const ChartState &state = model_.State(index);
        const Box &box = layout_.GetBox(index);
        const bool marked =
            std::find(options_.marked.begin(), options_.marked.end(), index) != options_.marked.end();
        // The selection colour replaces the depth colour. Depths beyond the table start over:
        // depth 5 gives 5 % 4 = 1, the second fill.
        const char *fill = index == options_.selected
                               ? kSelectedFill
                               : kDepthFills[static_cast<std::size_t>(state.depth) % kDepthFills.size()];
        // SVG wants a corner radius where the layout gives a diameter: a box 40 high has diameter
        // 10 and radius 5.
        const int corner = CornerDiameter(box) / 2;
        if (state.isDefault)
            out_ += "<polygon points=\"" + PointsText(DefaultMarker(box)) + "\" fill=\"" +
                    kDefaultMarkerFill + "\"/>\n";
        out_ += "<rect id=\"state-" + Num(index) + "\" x=\"" + Num(box.x) + "\" y=\"" + Num(box.y) +
                "\" width=\"" + Num(box.width) + "\" height=\"" + Num(box.height) + "\" rx=\"" + Num(corner) +
                "\" ry=\"" + Num(corner) + "\" fill=\"" + fill + "\" stroke=\"" +
                (marked ? kMarkedStroke : kLineColour) + "\" stroke-width=\"" + (marked ? "3" : "1") +
                "\"/>\n";
        // NameOrigin is the top left of the text, while y in SVG is the baseline, so the ascent is
        // added.
        const Point name = NameOrigin(box);
        out_ += "<text x=\"" + Num(name.x) + "\" y=\"" + Num(name.y + metrics_.Ascent()) + "\" fill=\"" +
                (marked ? kMarkedStroke : kLineColour) + "\">" + XmlEscaped(state.name) + "</text>\n";
    }

    void TransitionFigure(int index, const Transition &transition) {
        const std::string id = "transition-" + Num(index);
        out_ += "<g id=\"" + id + "\">\n<title>" + XmlEscaped(transition.label) + "</title>\n";
        // The line is drawn unsnapped; the snapped segment serves the hit test and the arrowhead.
        const Segment &line = transition.line;
        // LineBetween leaves the radius at 0, so an arc here is a state's transition to itself.
        // For a box at (20,20) with radius 10 the path runs from (30,20) to (20,30) round the
        // corner as centre.
        if (line.radius > 0) {
            // From the end on the top edge counter-clockwise round the corner to the left edge:
            // the large arc, drawn against the sweep direction of SVG.
            out_ += "<path d=\"M " + Num(line.to.x) + " " + Num(line.to.y) + " A " + Num(line.radius) + " " +
                    Num(line.radius) + " 0 1 0 " + Num(line.from.x) + " " + Num(line.from.y) +
                    "\" fill=\"none\" stroke=\"" + kLineColour + "\"/>\n";
        } else {
            out_ += "<line x1=\"" + Num(line.from.x) + "\" y1=\"" + Num(line.from.y) + "\" x2=\"" +
                    Num(line.to.x) + "\" y2=\"" + Num(line.to.y) + "\" stroke=\"" + kLineColour + "\"/>\n";
        }
        out_ += "<polygon points=\"" + PointsText(transition.arrowhead) + "\" fill=\"" + kLineColour +
                "\"/>\n</g>\n";
    }

    const ChartModel &model_;
    const ChartLayout &layout_;
    const TextMetrics &metrics_;
    const SvgOptions &options_;
    std::string out_;
};

} // namespace

// Quotes are escaped too, so the result fits attribute values such as the font family as well as
// element text. Going through the input once keeps the ampersands of the inserted entities from
// being escaped again.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        // The cast to unsigned matters where char is signed: bytes of multi-byte UTF-8 characters
        // would otherwise compare as negative and be dropped.
        default:
            // Control characters other than blanks have no place in XML 1.0 text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
        }
    }
    return out;
}

std::string ChartSvg(const ChartModel &model, const ChartLayout &layout, const TextMetrics &metrics,
                     const SvgOptions &options) {
    return SvgWriter(model, layout, metrics, options).Write();
}

} // namespace velmora::ramulo::chart
