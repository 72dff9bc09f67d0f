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
        : QDockWidget(QString::fromStdString(window.caption()), parent), window_(window) {}

  protected:
    void closeEvent(QCloseEvent *event) override {
        window_.close();
        QDockWidget::closeEvent(event);
    }
    void resizeEvent(QResizeEvent *event) override {
        QDockWidget::resizeEvent(event);
        if (ide::IInPlaceControl *control = window_.inPlaceControl(); control && widget())
            control->SetExtent(widget()->width(), widget()->height());
    }

  private:
    ide::Window &window_;
};

} // namespace

ToolWindowDocks::ToolWindowDocks(ide::Windows &windows, QMainWindow &mainWindow)
    : QObject(&mainWindow), windows_(windows), mainWindow_(mainWindow) {}

QDockWidget *ToolWindowDocks::makeDock(ide::Window &window) {
    auto *dock = new ToolDock(window, &mainWindow_);
    // The object name is what the saved window layout knows the dock by.
    const std::string key = window.positionGuid().empty() ? window.caption() : window.positionGuid();
    dock->setObjectName(QString::fromStdString("tool:" + key));
    QWidget *content = nullptr;
    if (ide::IInPlaceControl *control = window.inPlaceControl()) content = control->Widget();
    if (!content) {
        auto *label = new QLabel(
            QString::fromStdString("The control of " + window.caption() + " has no window."), dock);
        label->setAlignment(Qt::AlignCenter);
        content = label;
    }
    dock->setWidget(content);
    mainWindow_.addDockWidget(Qt::LeftDockWidgetArea, dock);
    mainWindow_.resizeDocks({dock}, {kInitialWidth}, Qt::Horizontal);
    docks_[&window] = dock;
    return dock;
}

void ToolWindowDocks::sync() {
    for (int i = 1; i <= windows_.count(); ++i) {
        ide::Window *window = windows_.item(i);
        if (window->kind() != ide::WindowKind::Tool) continue;
        QDockWidget *dock = dockOf(*window);
        if (!dock && !window->visible()) continue;
        if (!dock) dock = makeDock(*window);
        if (dock->isVisibleTo(&mainWindow_) != window->visible()) dock->setVisible(window->visible());
        if (window->visible() && dock->isHidden()) dock->show();
    }
}

QDockWidget *ToolWindowDocks::dockOf(const ide::Window &window) const {
    const auto found = docks_.find(&window);
    return found == docks_.end() ? nullptr : found->second;
}

QDockWidget *ToolWindowDocks::dockNamed(const QString &caption) const {
    for (const auto &[window, dock] : docks_) {
        if (dock->windowTitle() == caption) return dock;
    }
    return nullptr;
}

} // namespace velmora::studio
