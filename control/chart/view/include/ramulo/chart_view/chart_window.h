// The State Chart window: a resizable dialog holding a scrolling view of one application's
// chart. Every paint lays the chart out afresh from its model (through Qt's font metrics) and
// draws it through the UI layer's painter. Mouse events go to the chart's mouse rules; what
// comes back is carried out here: menus through the UI services, every command as a message to
// the control's tree window, a dropped state through the control's move operation.
//
// The window changes nothing in the tree itself. After a command or move that changes the
// tree it reads the model again; it closes when its application is gone. While the tracking
// display marks states of its application as current, the chart outlines them in red: a
// short timer compares the marks with the tree's, so each change shows without any message.
// The dialog also has a window of the window layer (class "StateChartDialog"): message 1124
// sent or posted to it closes the chart, as the control does when it rebuilds its tree.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ramulo/chart/chart_layout.h"
#include "ramulo/chart/chart_model.h"
#include "ramulo/chart/mouse_editing.h"
#include "ramulo/model/state_tree.h"
#include "vui/ui_services.h"
#include "vwin/win_types.h"

class QImage;

namespace velmora::ramulo::chart {

// The background menu's entries after the two of the classic chart: the whole chart in colour.
inline constexpr unsigned kCmdSaveSvg = 32784;
inline constexpr unsigned kCmdSavePng = 32785;
// How often the window compares its current-state marks with the tree's.
inline constexpr int kTrackingPollMs = 100;

struct ChartHost {
    StateTree &tree;
    HWND controlWindow = nullptr; // where the commands' messages go
    velmora::ui::UiServices &ui;  // the popup menus, the save-file dialog, message boxes
    // The control's move of a state (with its subtree) under a new parent.
    std::function<void(Node state, Node newParent)> moveState;
    int maxLevel = kDefaultMaxLevel;
    ChartClock clock = WindowLayerClock();
};

class ChartView;

class ChartWindow final : public QDialog {
  public:
    // The chart of the tree's selected item.
    explicit ChartWindow(ChartHost host, QWidget *parent = nullptr);
    ~ChartWindow() override;

    // The widget the chart is painted on and the mouse acts on.
    QWidget *Canvas() const;
    // Where a logical point of the chart lies on the canvas (after scrolling).
    QPoint CanvasPoint(Point logical) const;

    // The dialog's window of the window layer (it takes message 1124).
    HWND DialogWindow() const { return dialogWindow_; }
    Node Root() const { return root_; }
    const ChartModel &Model() const { return model_; }
    const ChartLayout &layout() const { return layout_; }
    int Selected() const { return mouse_.Selected(); }
    const std::vector<int> &Marked() const { return marked_; }

    // What a menu command does (the state and background menus' entries).
    void RunCommand(unsigned command);
    // Reads the tree's current-state marks; repaints when they changed.
    void FollowTracking();

    // What the window shows, as RGB pixels; the whole chart in colour (a null image when it is
    // larger than Qt allows an image to be).
    QImage VisibleImage() const;
    QImage WholeChartImage();
    // The exports to a path: empty on success, else what went wrong.
    std::string SaveVisibleBitmap(const std::string &path) const;
    std::string SaveTextDiagram(const std::string &path) const;
    std::string SaveSvg(const std::string &path);
    std::string SavePng(const std::string &path);

  private:
    friend class ChartView;

    void Paint(QPainter &painter, QRect visible);
    void LayOut();
    void Rebuild();
    void LeftDown(Point point, QPoint global);
    void RightDown(Point point, QPoint global);
    void MouseMoved(Point point, bool leftHeld);
    void LeftUp(Point point);
    void OpenTransitionMenu(const std::vector<int> &hits, QPoint global);
    void Save(unsigned command);
    void Send(unsigned message, WPARAM wParam, LPARAM lParam, bool posted);
    static LRESULT DialogWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    ChartHost host_;
    Node root_ = kNoNode;
    ChartModel model_;
    ChartLayout layout_;
    ChartMouse mouse_;
    std::vector<int> marked_;
    std::unique_ptr<class QtTextMetrics> metrics_;
    ChartView *view_ = nullptr;
    HWND dialogWindow_ = nullptr;
};

} // namespace velmora::ramulo::chart
