// The ten pictures are painted with QPainter at 16x16 on a transparent image, so they need no
// files and no GUI application (QImage paints without one).
#include "vui/tree_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace velmora::ui {
namespace {

// Shapes mostly use coordinates ending in .5: a pen one unit wide centred there covers one whole
// pixel, whereas whole numbers would blur it over two when antialiased.
const QColor kOutline(40, 40, 40);
const QColor kYellow(240, 200, 40);
const QColor kDarkYellow(170, 130, 20);

// Corners run top, right, bottom, left; radius is the distance from the centre to a corner. Centre
// (8, 8) with radius 5.5 spans 2.5 to 13.5 both ways.
QPolygonF Diamond(QPointF centre, double radius) {
    return QPolygonF({centre + QPointF(0, -radius), centre + QPointF(radius, 0), centre + QPointF(0, radius),
                      centre + QPointF(-radius, 0)});
}

void DrawDiamond(QPainter &p, QPointF centre, double radius, const QColor &fill) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawPolygon(Diamond(centre, radius));
}

void DrawDashes(QPainter &p, const QColor &colour, int y0) {
    p.setPen(QPen(colour, 1));
    // One dash every three rows down to the image's edge: y0 = 5 gives rows 5, 8, 11 and 14.
    for (int y = y0; y < 16; y += 3)
        p.drawLine(QPointF(1, y + 0.5), QPointF(4, y + 0.5));
}

void DrawFolder(QPainter &p, QRectF body, const QColor &fill) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill.darker(115));
    // The tab sits two units above body, so callers must leave that room: a body starting at 5.5
    // has its tab at 3.5.
    p.drawRect(QRectF(body.left(), body.top() - 2, body.width() * 0.45, 2));
    p.setBrush(fill);
    p.drawRect(body);
}

void DrawDocument(QPainter &p, QRectF page) {
    p.setPen(QPen(kDarkYellow, 1));
    p.setBrush(QColor(255, 236, 150));
    p.drawRect(page);
    p.setPen(QPen(kDarkYellow.darker(120), 1));
    // For a page from 1.5 to 11.5 this draws text lines at 4, 6, 8 and 10, stopping short of the
    // bottom border.
    for (double y = page.top() + 2.5; y < page.bottom() - 1; y += 2)
        p.drawLine(QPointF(page.left() + 1.5, y), QPointF(page.right() - 1.5, y));
}

void PaintSolution(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(30, 70, 170));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // Draws three lines, at 7.5, 9.5 and 11.5; the first is longer than the other two.
    for (double y = 7.5; y < 13; y += 2)
        p.drawLine(QPointF(3.5, y), QPointF(y < 9 ? 12.5 : 9.5, y));
}

void PaintProject(QPainter &p) {
    DrawFolder(p, QRectF(1.5, 5.5, 13, 8), kYellow);
}

void PaintApplication(QPainter &p) {
    p.setPen(QPen(kOutline, 1));
    // The connecting lines come first so that the diamonds cover their ends.
    p.drawLine(QPointF(4.5, 11.5), QPointF(8, 4.5));
    p.drawLine(QPointF(8, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 11.5));
    DrawDiamond(p, QPointF(8, 4.5), 3.5, kYellow);
    DrawDiamond(p, QPointF(4, 11.5), 3.5, QColor(220, 40, 40));
    DrawDiamond(p, QPointF(12, 11.5), 3.5, QColor(40, 210, 220));
}

void PaintState(QPainter &p) {
    // The dashes end at x = 4 and the diamond begins at 4.5, so the two do not overlap.
    DrawDashes(p, QColor(170, 0, 170), 5);
    DrawDiamond(p, QPointF(10, 8), 5.5, QColor(220, 40, 220));
}

void PaintFunction(QPainter &p) {
    DrawDiamond(p, QPointF(8, 8), 5.5, QColor(40, 210, 220));
}

void PaintTransition(QPainter &p) {
    DrawDashes(p, QColor(0, 140, 0), 4);
    QPainterPath leaf;
    // The outline starts at the tail (5, 12), follows the upper curve to the arrowhead with its
    // tip at (15.5, 5.5), and returns along the lower curve to close the shape.
    leaf.moveTo(5, 12);
    leaf.cubicTo(6, 5, 9, 4, 12, 4);
    leaf.lineTo(11, 1.5);
    leaf.lineTo(15.5, 5.5);
    leaf.lineTo(11, 9.5);
    leaf.lineTo(12, 7);
    leaf.cubicTo(9, 7, 7, 9, 5, 12);
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(60, 190, 60));
    p.drawPath(leaf);
}

void PaintHandler(QPainter &p) {
    DrawDocument(p, QRectF(1.5, 1.5, 8, 10));
    // Drawn second, so this page covers the lower right part of the first.
    DrawDocument(p, QRectF(6.5, 4.5, 8, 10));
}

void PaintFile(QPainter &p) {
    p.setPen(QPen(QColor(60, 60, 160), 2));
    // Without a brush the inside of the circle stays transparent.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(1, 13), QPointF(7, 8));
    p.drawEllipse(QPointF(10.5, 5.5), 3.5, 3.5);
}

void PaintCurrentState(QPainter &p) {
    p.setPen(QPen(kDarkYellow, 1));
    p.setBrush(kYellow);
    // The arrow is symmetrical about y = 8: the shaft spans 5.5 to 10.5, the head 1.5 to 14.5.
    p.drawPolygon(QPolygonF({QPointF(1.5, 5.5), QPointF(8.5, 5.5), QPointF(8.5, 1.5), QPointF(14.5, 8),
                             QPointF(8.5, 14.5), QPointF(8.5, 10.5), QPointF(1.5, 10.5)}));
}

void PaintOtherFiles(QPainter &p) {
    // Painted back to front: the second folder overlaps the first, and the box drawn last hides
    // the second one's lower edge.
    DrawFolder(p, QRectF(2.5, 3.5, 8, 5), QColor(220, 60, 60));
    DrawFolder(p, QRectF(5.5, 6.5, 8, 5), QColor(60, 170, 60));
    p.setPen(QPen(QColor(120, 80, 30), 1));
    p.setBrush(QColor(190, 140, 80));
    p.drawRect(QRectF(0.5, 10.5, 15, 5));
}

} // namespace

QImage TreeImage(int index) {
    QImage image(kTreeImageSize, kTreeImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    using Painter = void (*)(QPainter &);
    // The position in this table is the index callers pass, so reordering it changes which picture
    // they get. A table shorter than kTreeImageCount would still compile, with null pointers at
    // the end.
    static constexpr Painter kPainters[kTreeImageCount] = {
        PaintSolution,   PaintProject, PaintApplication, PaintState,        PaintFunction,
        PaintTransition, PaintHandler, PaintFile,        PaintCurrentState, PaintOtherFiles,
    };
    // An index out of range, such as -1, yields a fully transparent image of the normal size, not
    // a null one.
    if (index < 0 || index >= kTreeImageCount) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    kPainters[index](painter);
    return image;
}

} // namespace velmora::ui
