#include "vui/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace velmora::ui {
namespace {

QColor colourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
QString textOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtCanvas::QtCanvas(QPainter &painter) : painter_(painter) {}

void QtCanvas::setPen(std::uint32_t rgb, int width) {
    painter_.setPen(QPen(colourOf(rgb), width));
}
void QtCanvas::setNoPen() {
    painter_.setPen(Qt::NoPen);
}
void QtCanvas::setBrush(std::uint32_t rgb) {
    painter_.setBrush(colourOf(rgb));
}
void QtCanvas::setNoBrush() {
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::setFont(std::string_view family, int pixelHeight, bool bold) {
    QFont font = family.empty() ? QFont() : QFont(textOf(family));
    if (family.empty()) font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    font.setBold(bold);
    painter_.setFont(font);
}

void QtCanvas::drawLine(CanvasPoint from, CanvasPoint to) {
    painter_.drawLine(from.x, from.y, to.x, to.y);
}
void QtCanvas::drawRect(int x, int y, int width, int height) {
    painter_.drawRect(x, y, width, height);
}
void QtCanvas::drawRoundedRect(int x, int y, int width, int height, int radius) {
    painter_.drawRoundedRect(x, y, width, height, radius, radius);
}
void QtCanvas::drawEllipse(int x, int y, int width, int height) {
    painter_.drawEllipse(x, y, width, height);
}

void QtCanvas::drawPolygon(const std::vector<CanvasPoint> &points) {
    QPolygon polygon;
    for (CanvasPoint point : points)
        polygon << QPoint(point.x, point.y);
    painter_.drawPolygon(polygon);
}

void QtCanvas::fillRect(int x, int y, int width, int height, std::uint32_t rgb) {
    painter_.fillRect(x, y, width, height, colourOf(rgb));
}

void QtCanvas::drawText(int x, int y, std::string_view text) {
    QFontMetrics metrics(painter_.font());
    painter_.drawText(x, y + metrics.ascent(), textOf(text));
}

void QtCanvas::drawImage(int x, int y, const QImage &image) {
    painter_.drawImage(x, y, image);
}

int QtCanvas::textWidth(std::string_view text) const {
    return QFontMetrics(painter_.font()).horizontalAdvance(textOf(text));
}
int QtCanvas::textHeight() const {
    return QFontMetrics(painter_.font()).height();
}

QImage paintOffscreen(int width, int height, const Drawing &drawing) {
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

void CanvasWidget::setDrawing(Drawing drawing) {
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
