/*
 * Draws lines, shapes, text and images through a QPainter, using packed integer colours and UTF-8
 * strings on the caller's side and Qt types underneath. Pen, brush and font live in the painter,
 * so each setting holds for what is drawn after it. A Drawing callback gets a canvas and a size;
 * the same callback can therefore paint into an image through PaintOffscreen or onto the screen
 * through CanvasWidget, which runs it again at each paint event.
 */
#include "vui/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace velmora::ui {
namespace {

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x336699 gives 0x33, 0x66, 0x99.
// Higher bits are ignored.
QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
// The length is passed along because a string_view need not end in a null character.
QString TextOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtCanvas::QtCanvas(QPainter &painter) : painter_(painter) {}

void QtCanvas::SetPen(std::uint32_t rgb, int width) {
    painter_.setPen(QPen(ColourOf(rgb), width));
}
void QtCanvas::SetNoPen() {
    painter_.setPen(Qt::NoPen);
}
void QtCanvas::SetBrush(std::uint32_t rgb) {
    painter_.setBrush(ColourOf(rgb));
}
void QtCanvas::SetNoBrush() {
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::SetFont(std::string_view family, int pixelHeight, bool bold) {
    QFont font = family.empty() ? QFont() : QFont(TextOf(family));
    if (family.empty()) font.setStyleHint(QFont::SansSerif);
    // Qt does not accept a pixel size of zero or less, so such heights become 12.
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    font.setBold(bold);
    painter_.setFont(font);
}

void QtCanvas::DrawLine(CanvasPoint from, CanvasPoint to) {
    painter_.drawLine(from.x, from.y, to.x, to.y);
}
// The current pen draws the outline and the current brush the inside. With a one-pixel pen the
// outline reaches one pixel past width and height.
void QtCanvas::DrawRect(int x, int y, int width, int height) {
    painter_.drawRect(x, y, width, height);
}
void QtCanvas::DrawRoundedRect(int x, int y, int width, int height, int radius) {
    painter_.drawRoundedRect(x, y, width, height, radius, radius);
}
void QtCanvas::DrawEllipse(int x, int y, int width, int height) {
    painter_.drawEllipse(x, y, width, height);
}

void QtCanvas::DrawPolygon(const std::vector<CanvasPoint> &points) {
    QPolygon polygon;
    for (CanvasPoint point : points)
        polygon << QPoint(point.x, point.y);
    painter_.drawPolygon(polygon);
}

void QtCanvas::FillRect(int x, int y, int width, int height, std::uint32_t rgb) {
    painter_.fillRect(x, y, width, height, ColourOf(rgb));
}

// Here y is the top of the text, while QPainter wants the baseline: with y 20 and an ascent of 11,
// the text is drawn at 31.
void QtCanvas::DrawText(int x, int y, std::string_view text) {
    QFontMetrics metrics(painter_.font());
    painter_.drawText(x, y + metrics.ascent(), TextOf(text));
}

void QtCanvas::DrawImage(int x, int y, const QImage &image) {
    painter_.drawImage(x, y, image);
}

int QtCanvas::TextWidth(std::string_view text) const {
    return QFontMetrics(painter_.font()).horizontalAdvance(TextOf(text));
}
int QtCanvas::TextHeight() const {
    return QFontMetrics(painter_.font()).height();
}

QImage PaintOffscreen(int width, int height, const Drawing &drawing) {
    // A painter cannot open on an empty image, so each side is at least one pixel. The callback
    // still receives the size as requested, even if it is zero or negative.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    drawing(canvas, width, height);
    return image;
}

CanvasWidget::CanvasWidget(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void CanvasWidget::SetDrawing(Drawing drawing) {
    drawing_ = std::move(drawing);
    update();
}

void CanvasWidget::paintEvent(QPaintEvent *) {
    if (!drawing_) return;
    QPainter painter(this);
    QtCanvas canvas(painter);
    drawing_(canvas, width(), height());
}

} // namespace velmora::ui
