/*
 * Renders a state chart into an RGB image. DrawChart measures text with one font, lets ChartLayout
 * place boxes and transitions from those measurements, and paints the result on white, scaled when
 * another size is asked for. The painter gets the font that was measured, so the names match the
 * layout. States are painted before transitions, so lines and labels lie on top. The caller must
 * have a QGuiApplication alive, since fonts depend on it.
 */
#include "chart_image.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ramulo/chart/text_metrics.h"

namespace velmora::cli {
namespace {

using namespace ::velmora::ramulo::chart;

class FontMetrics final : public TextMetrics {
  public:
    explicit FontMetrics(const QFont &font) : metrics_(font) {}
    Size Measure(std::string_view text) const override {
        const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return {metrics_.horizontalAdvance(string), metrics_.height()};
    }
    int Ascent() const override { return metrics_.ascent(); }

  private:
    QFontMetrics metrics_;
};

QPoint ToQt(Point point) {
    return {point.x, point.y};
}

const QColor kFills[] = {QColor(0xe8, 0xf0, 0xfb), QColor(0xfd, 0xf3, 0xe1), QColor(0xe6, 0xf5, 0xea),
                         QColor(0xf4, 0xe9, 0xf7)};

void DrawSegment(QPainter &painter, const Segment &segment) {
    if (segment.radius == 0) {
        painter.drawLine(ToQt(segment.from), ToQt(segment.to));
        return;
    }
    // An arc of the radius centred above the start: the loop of a transition to itself.
    const QRect circle(segment.from.x - segment.radius, segment.from.y - 2 * segment.radius,
                       2 * segment.radius, 2 * segment.radius);
    // Qt counts arc angles in sixteenths of a degree, so this is a full circle. From (50, 40) with
    // radius 5 its rectangle runs from 45 to 55 across and 30 to 40 down, touching the start at
    // its lowest point.
    painter.drawArc(circle, 0, 360 * 16);
}

} // namespace

QImage DrawChart(const ChartModel &model, int maxLevel, QSize size) {
    QFont font("monospace");
    font.setPixelSize(13);
    const FontMetrics metrics(font);
    ChartLayout layout(maxLevel);
    layout.Update(model, metrics);
    const Size extent = layout.Extent();
    // At least 1 by 1, so that an empty chart still gives an image and the scale below does not
    // divide by zero.
    const QSize natural(std::max(1, extent.width), std::max(1, extent.height));
    const QSize target = size.isEmpty() ? natural : size;

    QImage image(target, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A 400x300 chart on an 800x600 target is scaled by 2 both ways. The two factors are
    // independent, so other proportions stretch the drawing.
    painter.scale(double(target.width()) / natural.width(), double(target.height()) / natural.height());
    painter.setFont(font);

    for (int index = 0; index < model.size(); ++index) {
        const Box &box = layout.GetBox(index);
        if (!box.placed) continue;
        const ChartState &state = model.State(index);
        painter.setPen(QPen(state.isCurrent ? QColor(255, 0, 0) : QColor(0, 0, 0), state.isCurrent ? 2 : 1));
        // The four fills repeat with depth: depth 5 takes the colour at index 1, the same as depth
        // 1.
        painter.setBrush(kFills[static_cast<std::size_t>(state.depth) % std::size(kFills)]);
        const int corner = CornerDiameter(box);
        painter.drawRoundedRect(QRect(box.x, box.y, box.width, box.height), corner / 2.0, corner / 2.0);
        const Point origin = NameOrigin(box);
        painter.setPen(Qt::black);
        // drawText expects the baseline, so the font's ascent is added to the origin's y.
        painter.drawText(origin.x, origin.y + metrics.Ascent(), QString::fromStdString(state.name));
        if (state.isDefault && index != 0) {
            const auto marker = DefaultMarker(box);
            const QPoint points[3] = {ToQt(marker[0]), ToQt(marker[1]), ToQt(marker[2])};
            painter.setBrush(QColor(0xc8, 0, 0));
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(points, 3);
        }
    }
    painter.setPen(Qt::black);
    for (const Transition &transition : layout.Transitions()) {
        painter.setBrush(Qt::NoBrush);
        DrawSegment(painter, transition.line);
        const QPoint head[3] = {ToQt(transition.arrowhead[0]), ToQt(transition.arrowhead[1]),
                                ToQt(transition.arrowhead[2])};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        const QPoint middle = (ToQt(transition.segment.from) + ToQt(transition.segment.to)) / 2;
        painter.drawText(middle + QPoint(3, -3), QString::fromStdString(transition.label));
    }
    // Painting ends before the image is returned, so that no painter is still active on it when it
    // is handed over.
    painter.end();
    return image;
}

} // namespace velmora::cli
