#include "vui/canvas.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::ui {
namespace {

void drawSample(Canvas &canvas, int, int) {
    canvas.fillRect(0, 0, 10, 10, 0xFF0000);
    canvas.setPen(0x0000FF, 2);
    canvas.setNoBrush();
    canvas.drawRect(20, 20, 30, 20);
    canvas.setPen(0x000000);
    canvas.setFont("", 14, true);
    canvas.drawText(2, 50, "State");
}

TEST(Canvas, TheSameDrawingPaintsAnImageAndAWidget) {
    QImage image = paintOffscreen(80, 80, drawSample);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(60, 60), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(35, 20).blue(), 255) << "the rectangle's top edge";
    int ink = 0;
    for (int y = 50; y < 68; ++y)
        for (int x = 2; x < 60; ++x)
            ink += image.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ink, 20) << "the text was drawn below its top";

    CanvasWidget widget;
    widget.resize(80, 80);
    int width = 0;
    widget.setDrawing([&](Canvas &canvas, int w, int h) {
        width = w;
        drawSample(canvas, w, h);
    });
    QImage grabbed = widget.grab().toImage();
    EXPECT_EQ(width, 80);
    EXPECT_EQ(grabbed.pixelColor(5, 5), QColor(255, 0, 0));
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QtCanvas measuring(painter);
    measuring.setFont("", 14);
    EXPECT_GT(measuring.textWidth("Running"), measuring.textWidth("Run"));
    EXPECT_GT(measuring.textHeight(), 10);
}

} // namespace
} // namespace velmora::ui
