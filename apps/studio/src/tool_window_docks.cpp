/*
 * Gives the IDE's tool windows docks in the main window and keeps the two in step. Sync walks the
 * IDE's windows, makes a dock the first time a window is visible, and from then on shows or hides
 * that dock to match. In the other direction, a dock tells its window when the user closes or
 * resizes it.
 */
#include "studio/tool_window_docks.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>

#include "ide/windows.h"

namespace velmora::studio {
namespace {

// A first start's width for a tool window; the saved layout has the user's own afterwards.
constexpr int kInitialWidth = 340;

class ToolDock final : public QDockWidget {
  public:
    ToolDock(ide::Window &window, QWidget *parent)
        : QDockWidget(QString::fromStdString(window.Caption()), parent), window_(window) {}

  protected:
    void closeEvent(QCloseEvent *event) override {
        // The window has to hear of the close, or the next Sync would find it still visible and
        // show the dock again.
        window_.Close();
        QDockWidget::closeEvent(event);
    }
    void resizeEvent(QResizeEvent *event) override {
        QDockWidget::resizeEvent(event);
        // The control gets the size of the content widget, not of the dock, whose frame and title
        // bar take space. Docks that show the label have no control to tell.
        if (ide::IInPlaceControl *control = window_.InPlaceControl(); control && widget())
            control->SetExtent(widget()->width(), widget()->height());
    }

  private:
    ide::Window &window_;
};

} // namespace

ToolWindowDocks::ToolWindowDocks(ide::Windows &windows, QMainWindow &mainWindow)
    : QObject(&mainWindow), windows_(windows), mainWindow_(mainWindow) {}

QDockWidget *ToolWindowDocks::MakeDock(ide::Window &window) {
    auto *dock = new ToolDock(window, &mainWindow_);
    // The object name is what the saved window layout knows the dock by.
    const std::string key = window.PositionGuid().empty() ? window.Caption() : window.PositionGuid();
    dock->setObjectName(QString::fromStdString("tool:" + key));
    QWidget *content = nullptr;
    if (ide::IInPlaceControl *control = window.InPlaceControl()) content = control->Widget();
    if (!content) {
        auto *label = new QLabel(
            QString::fromStdString("The control of " + window.Caption() + " has no window."), dock);
        label->setAlignment(Qt::AlignCenter);
        content = label;
    }
    dock->setWidget(content);
    mainWindow_.addDockWidget(Qt::LeftDockWidgetArea, dock);
    mainWindow_.resizeDocks({dock}, {kInitialWidth}, Qt::Horizontal);
    docks_[&window] = dock;
    return dock;
}

void ToolWindowDocks::Sync() {
    for (int i = 1; i <= windows_.Count(); ++i) {
        ide::Window *window = windows_.Item(i);
        if (window->GetKind() != ide::WindowKind::Tool) continue;
        QDockWidget *dock = DockOf(*window);
        // A window that has not been visible yet gets no dock, so its control is not asked for a
        // widget before it is needed.
        if (!dock && !window->Visible()) continue;
        if (!dock) dock = MakeDock(*window);
        // isVisibleTo ignores whether the main window itself is on screen, so the comparison also
        // works before the main window is first shown.
        if (dock->isVisibleTo(&mainWindow_) != window->Visible()) dock->setVisible(window->Visible());
        if (window->Visible() && dock->isHidden()) dock->show();
    }
}

QDockWidget *ToolWindowDocks::DockOf(const ide::Window &window) const {
    const auto found = docks_.find(&window);
    return found == docks_.end() ? nullptr : found->second;
}

QDockWidget *ToolWindowDocks::DockNamed(const QString &caption) const {
    for (const auto &[window, dock] : docks_) {
        if (dock->windowTitle() == caption) return dock;
    }
    return nullptr;
}

} // namespace velmora::studio
