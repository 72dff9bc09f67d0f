// The State Chart dialog.
//
// - Every paint lays the chart out with the window's font metrics and draws it translated by the
//   scroll offsets; the scroll ranges come from Extent(). After a command that changes the tree a
//   new model is built and the layout cleared.
// - "Save as BMP file" grabs the viewport (what the window shows, scroll bars excluded) as RGB and
//   hands it to EncodeMonochromeBitmap; "Save as TXT file" writes TextDiagram; after them the
//   background menu offers "Save as SVG file" (32784, ChartSvg with the window's font family) and
//   "Save as PNG file" (32785, the whole extent painted in colour, antialiased). Each asks for its
//   path through the save-file dialog (the application's name and the extension proposed); a failed
//   write shows "write error".
// - A drop that ChartMouse accepts calls ChartHost::MoveState with the two tree items (the control
//   runs its drop action, as a drop in the tree does), then selects the chart root in the tree,
//   reads the model again and clears the layout.
// - Choosing a transition menu entry closes the chart, then sends 1240 with the entry's action
//   label (a copy that lives through the send).
// - The dialog has a window of the window layer (class "StateChartDialog", DialogWindow()): 1124
//   sent or posted to it closes the chart. The tree window sends it before a rebuild restores its
//   selection.
// - Live tracking: a 100 ms timer compares the states whose tree image is the current-state image
//   with the marks it drew and repaints on a change, so every record the tracking display applies
//   shows without a message between the two.
#include "ramulo/chart_view/chart_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ramulo/chart/bitmap_export.h"
#include "ramulo/chart/chart_menus.h"
#include "ramulo/chart/svg_export.h"
#include "ramulo/chart/text_export.h"
#include "ramulo/chart_view/chart_painter.h"
#include "ramulo/chart_view/qt_text_metrics.h"
#include "ramulo/model/node_flags.h"
#include "vui/canvas.h"
#include "vui/menu.h"
#include "vwin/win.h"

namespace velmora::ramulo::chart {

// The scrolling view: paints the visible part of the chart and hands its mouse events, in the
// chart's logical coordinates, to the window.
class ChartView final : public QAbstractScrollArea {
  public:
    explicit ChartView(ChartWindow &window) : QAbstractScrollArea(&window), window_(window) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        viewport()->setMouseTracking(true);
        viewport()->setAutoFillBackground(false);
    }

    QPoint Offset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

    void SetExtent(Size extent) {
        const QSize shown = viewport()->size();
        horizontalScrollBar()->setRange(0, std::max(0, extent.width - shown.width()));
        horizontalScrollBar()->setPageStep(shown.width());
        verticalScrollBar()->setRange(0, std::max(0, extent.height - shown.height()));
        verticalScrollBar()->setPageStep(shown.height());
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(viewport());
        window_.Paint(painter, QRect(Offset(), viewport()->size()));
    }
    void resizeEvent(QResizeEvent *) override { window_.LayOut(); }
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton)
            window_.LeftDown(Logical(event), event->globalPosition().toPoint());
        if (event->button() == Qt::RightButton)
            window_.RightDown(Logical(event), event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        window_.MouseMoved(Logical(event), (event->buttons() & Qt::LeftButton) != 0);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton) window_.LeftUp(Logical(event));
    }

  private:
    Point Logical(const QMouseEvent *event) const {
        const QPoint at = event->position().toPoint() + Offset();
        return {at.x(), at.y()};
    }

    ChartWindow &window_;
};

namespace {

Qt::CursorShape ShapeOf(ChartCursor cursor) {
    switch (cursor) {
    case ChartCursor::Move:
        return Qt::SizeAllCursor;
    case ChartCursor::NoEntry:
        return Qt::ForbiddenCursor;
    case ChartCursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

velmora::ui::ScreenPoint ScreenOf(QPoint global) {
    return {global.x(), global.y()};
}

constexpr const char *kDialogWindowClass = "StateChartDialog";

void RegisterDialogWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASS dialog{};
        dialog.lpszClassName = kDialogWindowClass;
        dialog.lpfnWndProc = procedure;
        return vwin::RegisterClass(&dialog) != FALSE;
    }();
    (void)registered;
}

std::string Utf8(const QString &text) {
    return text.toStdString();
}

} // namespace

ChartWindow::ChartWindow(ChartHost host, QWidget *parent)
    : QDialog(parent), host_(std::move(host)), layout_(host_.maxLevel), mouse_(host_.clock),
      metrics_(std::make_unique<QtTextMetrics>(ChartFont())) {
    setWindowTitle("State Chart");
    setSizeGripEnabled(true);
    root_ = host_.tree.Selected();
    model_ = ChartModel::Build(host_.tree, root_);
    marked_ = model_.CurrentStates();
    view_ = new ChartView(*this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);
    resize(800, 400);
    auto *tracking = new QTimer(this);
    connect(tracking, &QTimer::timeout, this, [this] { FollowTracking(); });
    tracking->start(kTrackingPollMs);
    RegisterDialogWindowClass(&DialogWindowProc);
    dialogWindow_ = vwin::CreateWindow(kDialogWindowClass, "State Chart", 0, nullptr, this);
}

ChartWindow::~ChartWindow() {
    if (dialogWindow_ != nullptr) vwin::DestroyWindow(dialogWindow_);
}

LRESULT ChartWindow::DialogWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCT *>(lParam);
        vwin::SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    auto *window = reinterpret_cast<ChartWindow *>(vwin::GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (message == kMsgCloseChart && window != nullptr) {
        window->reject();
        return 1;
    }
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

QWidget *ChartWindow::Canvas() const {
    return view_->viewport();
}

QPoint ChartWindow::CanvasPoint(Point logical) const {
    return QPoint(logical.x, logical.y) - view_->Offset();
}

void ChartWindow::LayOut() {
    if (model_.empty()) return;
    layout_.Update(model_, *metrics_);
    view_->SetExtent(layout_.Extent());
}

void ChartWindow::Paint(QPainter &painter, QRect visible) {
    painter.fillRect(QRect(QPoint(0, 0), visible.size()), Qt::white);
    if (model_.empty()) return;
    LayOut();
    painter.translate(-visible.topLeft());
    painter.setFont(metrics_->Font());
    velmora::ui::QtCanvas canvas(painter);
    PaintChart(canvas, model_, layout_, {Selected(), marked_, false});
}

void ChartWindow::Rebuild() {
    if (!host_.tree.View().IsLive(root_)) {
        reject();
        return;
    }
    model_ = ChartModel::Build(host_.tree, root_);
    layout_.Clear();
    marked_ = model_.CurrentStates();
    if (Selected() >= model_.size()) mouse_.Select(-1);
    LayOut();
    view_->viewport()->update();
}

void ChartWindow::FollowTracking() {
    if (!host_.tree.View().IsLive(root_)) return;
    std::vector<int> current;
    for (int i = 0; i < model_.size(); ++i) {
        const Node item = model_.State(i).item;
        if (host_.tree.View().IsLive(item) && host_.tree.Image(item) == IMG_CURRENT_STATE)
            current.push_back(i);
    }
    if (current == marked_) return;
    marked_ = std::move(current);
    view_->viewport()->update();
}

void ChartWindow::LeftDown(Point point, QPoint global) {
    LayOut();
    const ChartMouse::LeftDown down = mouse_.LeftButtonDown(layout_, point);
    if (!down.transitions.empty()) {
        OpenTransitionMenu(down.transitions, global);
        return;
    }
    if (down.selectionChanged) view_->viewport()->update();
}

void ChartWindow::MouseMoved(Point point, bool leftHeld) {
    const ChartMouse::MoveResult moved = mouse_.MouseMove(model_, layout_, point, leftHeld);
    if (moved.setCursor) view_->viewport()->setCursor(ShapeOf(moved.cursor));
}

void ChartWindow::LeftUp(Point point) {
    const ChartMouse::LeftUp up = mouse_.LeftButtonUp(model_, layout_, point);
    if (up.endedDrag) view_->viewport()->setCursor(Qt::ArrowCursor);
    if (up.moveSource >= 0 && host_.moveState) {
        const Node source = model_.State(up.moveSource).item;
        const Node target = model_.State(up.moveTarget).item;
        const int selectedAfter = up.moveTarget;
        host_.moveState(source, target);
        if (host_.tree.View().IsLive(root_)) host_.tree.Select(root_);
        Rebuild();
        mouse_.Select(selectedAfter < model_.size() ? selectedAfter : -1);
    }
    view_->viewport()->update();
}

void ChartWindow::RightDown(Point point, QPoint global) {
    LayOut();
    if (mouse_.RightButtonDown(layout_, point)) view_->viewport()->update();
    velmora::ui::Menu menu;
    for (const MenuItem &item : ContextMenu(model_, Selected())) {
        if (item.command == 0)
            menu.Separator();
        else
            menu.Add(item.text, static_cast<int>(item.command), item.grayed);
    }
    if (Selected() < 0) menu.Add("Save as SVG file", kCmdSaveSvg).Add("Save as PNG file", kCmdSavePng);
    const int chosen = host_.ui.PopupMenu(menu, ScreenOf(global));
    if (chosen > 0) RunCommand(static_cast<unsigned>(chosen));
}

void ChartWindow::OpenTransitionMenu(const std::vector<int> &hits, QPoint global) {
    const std::vector<TransitionMenuEntry> entries = TransitionMenu(model_, layout_, hits);
    velmora::ui::Menu menu;
    for (const TransitionMenuEntry &entry : entries)
        menu.Add(entry.text, static_cast<int>(entry.command), entry.grayed);
    const int chosen = host_.ui.PopupMenu(menu, ScreenOf(global));
    for (const TransitionMenuEntry &entry : entries) {
        if (static_cast<int>(entry.command) != chosen) continue;
        const std::string label = entry.actionLabel; // lives through the send
        reject();
        Send(kMsgGoToAction, reinterpret_cast<WPARAM>(label.c_str()), 0, false);
        return;
    }
}

void ChartWindow::Send(unsigned message, WPARAM wParam, LPARAM lParam, bool posted) {
    if (host_.controlWindow == nullptr) return;
    if (posted)
        vwin::PostMessage(host_.controlWindow, message, wParam, lParam);
    else
        vwin::SendMessage(host_.controlWindow, message, wParam, lParam);
}

void ChartWindow::RunCommand(unsigned command) {
    if (command == kCmdSaveBmp || command == kCmdSaveTxt || command == kCmdSaveSvg ||
        command == kCmdSavePng) {
        Save(command);
        return;
    }
    const CommandEffect effect = EffectOf(command, Selected());
    if (effect.message == 0) return;
    if (effect.closeBefore) reject();
    Send(effect.message, static_cast<WPARAM>(effect.wParam), static_cast<LPARAM>(effect.lParam),
         effect.posted);
    if (effect.closeAfter) {
        reject();
        return;
    }
    if (effect.rebuild) Rebuild();
    if (effect.repaint && isVisible()) view_->viewport()->update();
}

void ChartWindow::Save(unsigned command) {
    struct Kind {
        unsigned command;
        const char *extension;
        const char *description;
    };
    static constexpr Kind kKinds[] = {{kCmdSaveBmp, "bmp", "Bitmap files"},
                                      {kCmdSaveTxt, "txt", "Text files"},
                                      {kCmdSaveSvg, "svg", "SVG files"},
                                      {kCmdSavePng, "png", "PNG files"}};
    const Kind *kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                    [&](const Kind &k) { return k.command == command; });
    velmora::ui::SaveFileRequest request;
    request.title = "Save As";
    request.defaultName = model_.empty() ? std::string() : model_.State(0).name + "." + kind->extension;
    request.defaultExtension = kind->extension;
    request.filters = {{kind->description, {std::string("*.") + kind->extension}}};
    const std::optional<std::string> path = host_.ui.SaveFile(request);
    if (!path) return;
    const std::string error = command == kCmdSaveBmp   ? SaveVisibleBitmap(*path)
                              : command == kCmdSaveTxt ? SaveTextDiagram(*path)
                              : command == kCmdSaveSvg ? SaveSvg(*path)
                                                       : SavePng(*path);
    if (error.empty()) return;
    velmora::ui::MessageBoxRequest box;
    box.text = error;
    box.caption = "State Chart";
    box.icon = velmora::ui::MessageIcon::Error;
    host_.ui.MessageBox(box);
}

QImage ChartWindow::VisibleImage() const {
    return view_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
}

std::string ChartWindow::SaveVisibleBitmap(const std::string &path) const {
    const QImage shown = VisibleImage();
    const RgbPixels pixels{shown.width(), shown.height(), static_cast<int>(shown.bytesPerLine()),
                           shown.constBits()};
    const std::vector<std::uint8_t> bytes = EncodeMonochromeBitmap(pixels);
    return WriteExportFile(path,
                           std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

std::string ChartWindow::SaveTextDiagram(const std::string &path) const {
    return WriteExportFile(path, TextDiagram(host_.tree, root_));
}

std::string ChartWindow::SaveSvg(const std::string &path) {
    LayOut();
    SvgOptions options;
    options.selected = Selected();
    options.marked = marked_;
    options.fontFamily = Utf8(QFontInfo(metrics_->Font()).family());
    options.fontPixelSize = metrics_->Font().pixelSize();
    return WriteExportFile(path, ChartSvg(model_, layout_, *metrics_, options));
}

QImage ChartWindow::WholeChartImage() {
    LayOut();
    const Size extent = layout_.Extent();
    QImage image(std::max(1, extent.width), std::max(1, extent.height), QImage::Format_RGB32);
    if (image.isNull()) return image; // larger than Qt allows an image to be
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(metrics_->Font());
    velmora::ui::QtCanvas canvas(painter);
    PaintChart(canvas, model_, layout_, {Selected(), marked_, true});
    painter.end();
    return image;
}

std::string ChartWindow::SavePng(const std::string &path) {
    const QImage image = WholeChartImage();
    if (image.isNull()) return "the chart is too large for a PNG image";
    if (!image.save(QString::fromStdString(path), "PNG")) return std::string(kBitmapWriteError);
    return {};
}

} // namespace velmora::ramulo::chart
