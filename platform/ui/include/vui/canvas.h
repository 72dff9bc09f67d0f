// A small painter interface that drawings (the state chart) go through, so that the same
// drawing code paints a widget on screen or an offscreen image for export and tests. Colours
// are 0xRRGGBB; coordinates are pixels, y downwards.
#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QPainter;

namespace velmora::ui {

struct CanvasPoint {
    int x = 0, y = 0;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void SetPen(std::uint32_t rgb, int width = 1) = 0;
    virtual void SetNoPen() = 0;
    virtual void SetBrush(std::uint32_t rgb) = 0;
    virtual void SetNoBrush() = 0;
    // Font by pixel height; an empty family is the default sans-serif face.
    virtual void SetFont(std::string_view family, int pixelHeight, bool bold = false) = 0;

    virtual void DrawLine(CanvasPoint from, CanvasPoint to) = 0;
    virtual void DrawRect(int x, int y, int width, int height) = 0;
    virtual void DrawRoundedRect(int x, int y, int width, int height, int radius) = 0;
    virtual void DrawEllipse(int x, int y, int width, int height) = 0;
    virtual void DrawPolygon(const std::vector<CanvasPoint> &points) = 0;
    virtual void FillRect(int x, int y, int width, int height, std::uint32_t rgb) = 0;
    // Text with its top-left corner at (x, y), in the pen's colour.
    virtual void DrawText(int x, int y, std::string_view text) = 0;
    virtual void DrawImage(int x, int y, const QImage &image) = 0;

    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight() const = 0;
};

// The canvas over a QPainter that is already active on a device.
class QtCanvas final : public Canvas {
  public:
    explicit QtCanvas(QPainter &painter);

    void SetPen(std::uint32_t rgb, int width = 1) override;
    void SetNoPen() override;
    void SetBrush(std::uint32_t rgb) override;
    void SetNoBrush() override;
    void SetFont(std::string_view family, int pixelHeight, bool bold = false) override;
    void DrawLine(CanvasPoint from, CanvasPoint to) override;
    void DrawRect(int x, int y, int width, int height) override;
    void DrawRoundedRect(int x, int y, int width, int height, int radius) override;
    void DrawEllipse(int x, int y, int width, int height) override;
    void DrawPolygon(const std::vector<CanvasPoint> &points) override;
    void FillRect(int x, int y, int width, int height, std::uint32_t rgb) override;
    void DrawText(int x, int y, std::string_view text) override;
    void DrawImage(int x, int y, const QImage &image) override;
    int TextWidth(std::string_view text) const override;
    int TextHeight() const override;

  private:
    QPainter &painter_;
};

using Drawing = std::function<void(Canvas &canvas, int width, int height)>;

// Paints a drawing into a new image of that size, on a white ground.
QImage PaintOffscreen(int width, int height, const Drawing &drawing);

// A widget that paints itself with a drawing (on the window colour).
class CanvasWidget final : public QWidget {
  public:
    explicit CanvasWidget(QWidget *parent = nullptr);
    void SetDrawing(Drawing drawing);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    Drawing drawing_;
};

} // namespace velmora::ui
