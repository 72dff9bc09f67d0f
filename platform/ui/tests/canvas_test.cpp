/*
 * Paints one sample through the Canvas interface into an off-screen image and into a widget,
 * compares chosen pixels, and then checks that text measuring grows with the text.
 */
#include "vui/canvas.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::ui {
namespace {

void DrawSample(Canvas &canvas, int, int) {
    canvas.FillRect(0, 0, 10, 10, 0xFF0000);
    canvas.SetPen(0x0000FF, 2);
    canvas.SetNoBrush();
    canvas.DrawRect(20, 20, 30, 20);
    canvas.SetPen(0x000000);
    canvas.SetFont("", 14, true);
    canvas.DrawText(2, 50, "State");
}

TEST(Canvas, TheSameDrawingPaintsAnImageAndAWidget) {
    QImage image = PaintOffscreen(80, 80, DrawSample);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(60, 60), QColor(255, 255, 255));
    // The rectangle spans x 20 to 50 with its top at y 20, so this point is the middle of that
    // edge.
    EXPECT_EQ(image.pixelColor(35, 20).blue(), 255) << "the rectangle's top edge";
    // Dark pixels are counted, not compared one by one, since glyph shapes depend on the font.
    int ink = 0;
    for (int y = 50; y < 68; ++y)
        for (int x = 2; x < 60; ++x)
            ink += image.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ink, 20) << "the text was drawn below its top";

    CanvasWidget widget;
    widget.resize(80, 80);
    int width = 0;
    widget.SetDrawing([&](Canvas &canvas, int w, int h) {
        width = w;
        DrawSample(canvas, w, h);
    });
    // grab() renders the widget and thereby runs the drawing, which stores the width checked next.
    QImage grabbed = widget.grab().toImage();
    EXPECT_EQ(width, 80);
    EXPECT_EQ(grabbed.pixelColor(5, 5), QColor(255, 0, 0));
    QImage scratch(1, 1, QImage::Format_RGB32);
    // Declared after its image, so that the painter is destroyed first.
    QPainter painter(&scratch);
    QtCanvas measuring(painter);
    measuring.SetFont("", 14);
    EXPECT_GT(measuring.TextWidth("Running"), measuring.TextWidth("Run"));
    EXPECT_GT(measuring.TextHeight(), 10);
}

} // namespace
} // namespace velmora::ui
