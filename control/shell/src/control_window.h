// The tree window and everything that lives as long as it: the tree view (on screen or in
// memory), the model, the loader, the tracking display and the context operations run in.
//
// Windows of the window layer: the control window (class "RamuloCtrlWindow"), whose WM_CREATE
// makes the tree window, a child of class "SysTreeView32" with the text "Tree View" whose
// procedure the control replaces with its own, handing everything it does not take to the
// class's procedure. The pointer to this object travels in the windows' user data.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "pane_ui.h"
#include "ramulo/loading/protocol_host_requests.h"
#include "ramulo/shell/command_table.h"
#include "ramulo/shell/ramulo_control.h"
#include "vui/qt_tree_view.h"

namespace velmora::ramulo::shell {

// The control window on screen: the tree widget fills it, and the focus it gets goes to the tree.
class ControlWidget final : public QWidget {
  public:
    explicit ControlWidget(QWidget *parent) : QWidget(parent) {}
    void SetTree(QWidget *tree) { tree_ = tree; }

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

  private:
    QWidget *tree_ = nullptr;
};

class RamuloControl::Window {
  public:
    Window(RamuloControl &control, const velmora::ide::ControlSite &site);
    ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    LRESULT Run(const Trigger &trigger, Node node, WPARAM wParam, LPARAM lParam);
    void RightClick(Node node, velmora::ui::ScreenPoint at);
    bool DoubleClick(Node node);
    bool DropOn(Node dragged, Node target);
    velmora::ui::LabelStyle LabelStyle(Node node);
    void CloseSolution();

    QWidget *Widget() const { return widget_; }
    void SetExtent(int width, int height);
    void TakeFocus();

    StateTree &Tree() { return tree_; }
    HWND TreeWindow() const { return treeWindow_; }
    SolutionLoader &Loader() { return *loader_; }
    tracking::TrackingDisplay &Tracking() { return tracking_; }
    std::function<void(const CommandEntry &, Node)> watcher;

  private:
    class Boxes;
    class TrackingRequests;

    static LRESULT ControlWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT TreeWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void RegisterWindowClasses();
    std::unique_ptr<velmora::ui::TreeView> MakeView(const velmora::ide::ControlSite &site);
    void CreateTreeWindow(HWND controlWindow);
    void BindQtView();

    RamuloControl &control_;
    PaneUi paneUi_;
    velmora::ui::UiServices &ui_;
    QPointer<ControlWidget> widget_;
    velmora::ui::QtTreeView *qtView_ = nullptr;
    std::unique_ptr<velmora::ui::TreeView> view_;
    StateTree tree_;
    ModelRecords records_;
    ProtocolHostRequests host_;
    std::unique_ptr<Boxes> boxes_;
    std::unique_ptr<TrackingRequests> trackingHost_;
    tracking::TrackingDisplay tracking_;
    ControlSettings settings_;
    std::unique_ptr<SolutionLoader> loader_;
    std::unique_ptr<ControlContext> context_;
    HWND controlWindow_ = nullptr;
    HWND treeWindow_ = nullptr;
    WNDPROC treeViewProc_ = nullptr;
};

} // namespace velmora::ramulo::shell
