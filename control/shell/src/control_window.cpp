// The control's windows. The control has two windows of the window layer: the control window and
// its child, the tree window of class "SysTreeView32", whose procedure the control replaces. On
// screen they are a ControlWidget filled by the QTreeView; hosts activate it in place. A host
// without windows (the command line, tests) gets the in-memory tree and, without prompts, pane
// lines for message boxes (answered with their safe button) and no menus.
//
// - Messages are dispatched by the command table only: a WM_COMMAND without an entry (the chart's
//   own 32778, 32780, ...) is ignored; messages in 1229-1242 without an entry go to the class's
//   procedure.
// - A chosen menu entry is sent, not posted, to the tree window (the menu has closed by then); a
//   greyed entry that a script chooses runs nothing.
// - The label font is "Microsoft Sans Serif" (a sans-serif face where it is missing), 16 pixels,
//   light; the painting draws every label in weight 400 or 700, as the styler answers per painted
//   item.
// - Keyboard: Return acts as a double click, the context menu key and Shift+F10 open the
//   selection's menu at its row, F5 refreshes; the arrow keys, Home/End and type-ahead are the
//   QTreeView's, and a selection made by an operation is scrolled into view.
// - Tracking records still queued for the tree window when it is destroyed are freed then: the
//   bridge's copies are the window's to free.
#include "control_window.h"

#include "ramulo/chart/chart_menus.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTreeView>

#include <cstdlib>

#include "process_timers.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/shell/tree_gestures.h"
#include "ramulo/tracking/tracking_variable.h"
#include "ramulo/tracking/window_layer.h"
#include "vui/memory_tree_view.h"

namespace velmora::ramulo::shell {

using velmora::ramulo::RequestId;

namespace {

constexpr const char *kControlWindowClass = "RamuloCtrlWindow";
constexpr const char *kTreeViewClass = "SysTreeView32";
// The tree window's style as the tree-view class knows it: child, visible, border, buttons,
// lines, lines at the root. Kept for whoever asks the window; the Qt view draws the same.
constexpr DWORD kTreeWindowStyle = 0x40000000 | 0x10000000 | 0x00800000 | 0x0001 | 0x0002 | 0x0004;

// The tree-view class's own procedure: what the control does not take goes here.
LRESULT TreeViewClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

bool IsTreeWindowMessage(UINT message) {
    return message == WM_COPYDATA || (message >= kMsgDocumentSaved && message <= kMsgBuildTree);
}

} // namespace

// F5 on the tree refreshes it, as the project menu's Refresh does.
class RefreshKey final : public QObject {
  public:
    RefreshKey(QObject *parent, std::function<void()> refresh)
        : QObject(parent), refresh_(std::move(refresh)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5 &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            refresh_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> refresh_;
};

void ControlWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (tree_) tree_->setGeometry(0, 0, event->size().width(), event->size().height());
}

void ControlWidget::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    if (tree_) tree_->setFocus();
}

// The scanner's own message boxes.
class RamuloControl::Window::Boxes final : public MessageBoxes {
  public:
    explicit Boxes(velmora::ui::UiServices &ui) : ui_(ui) {}
    void ShowError(std::string_view text, std::string_view caption) override {
        velmora::ui::MessageBoxRequest box;
        box.text = std::string(text);
        box.caption = std::string(caption);
        box.icon = velmora::ui::MessageIcon::Error;
        ui_.MessageBox(box);
    }

  private:
    velmora::ui::UiServices &ui_;
};

// What the tracking display asks, as requests to the add-in.
class RamuloControl::Window::TrackingRequests final : public tracking::TrackingHost {
  public:
    explicit TrackingRequests(velmora::ramulo::RamuloRequests &requests) : requests_(requests) {}
    bool IsDebuggerActive() override { return requests_.Raise<RequestId::IsDebuggerActive>() != 0; }
    std::string ActiveProjectName() override { return requests_.Raise<RequestId::GetActiveProjectName>(); }
    void OutputLine(std::string_view text) override { requests_.Raise<RequestId::OutPutStringToPane>(text); }

  private:
    velmora::ramulo::RamuloRequests &requests_;
};

std::unique_ptr<velmora::ui::TreeView>
RamuloControl::Window::MakeView(const velmora::ide::ControlSite &site) {
    if (!site.parent) return std::make_unique<velmora::ui::MemoryTreeView>();
    widget_ = new ControlWidget(site.parent);
    widget_->setFocusPolicy(Qt::StrongFocus);
    auto view = std::make_unique<velmora::ui::QtTreeView>(widget_.data());
    qtView_ = view.get();
    widget_->SetTree(qtView_->Widget());
    // The control window is a visible child of the site, filled by the tree window.
    widget_->show();
    return view;
}

RamuloControl::Window::Window(RamuloControl &control, const velmora::ide::ControlSite &site)
    : control_(control), paneUi_([&control](std::string_view line) {
          control.Requests().Raise<RequestId::OutPutStringToPane>(line);
      }),
      ui_(site.prompts ? *site.prompts : static_cast<velmora::ui::UiServices &>(paneUi_)),
      view_(MakeView(site)), tree_(*view_), host_(control.Requests(), control.Slots()),
      boxes_(std::make_unique<Boxes>(ui_)),
      trackingHost_(std::make_unique<TrackingRequests>(control.Requests())),
      tracking_(tree_, *trackingHost_) {
    SolutionLoader::Hooks hooks;
    hooks.withdrawTrackingVariable = [] { tracking::WithdrawTrackingVariable(); };
    hooks.closeStateChart = [this] {
        if (context_ && context_->openChart)
            vwin::SendMessage(context_->openChart, velmora::ramulo::chart::kMsgCloseChart, 0, 0);
    };
    loader_ =
        std::make_unique<SolutionLoader>(tree_, records_, host_, *boxes_, ProcessRefreshTimers(), hooks);
    context_.reset(new ControlContext{tree_, records_, *loader_, control.Requests(), control.Slots(), ui_,
                                      tracking_, settings_, nullptr,
                                      [this](const Trigger &trigger, Node node, WPARAM wParam,
                                             LPARAM lParam) { return Run(trigger, node, wParam, lParam); }});
    RegisterWindowClasses();
    controlWindow_ = vwin::CreateWindow(kControlWindowClass, "", 0, nullptr, this);
}

RamuloControl::Window::~Window() {
    ProcessRefreshTimers().Forget(loader_.get());
    if (controlWindow_) vwin::DestroyWindow(controlWindow_);
    loader_.reset();
    view_.reset();
    delete widget_.data();
}

void RamuloControl::Window::RegisterWindowClasses() {
    static const bool registered = [] {
        WNDCLASS control{};
        control.lpszClassName = kControlWindowClass;
        control.lpfnWndProc = &ControlWindowProc;
        vwin::RegisterClass(&control);
        WNDCLASS tree{};
        tree.lpszClassName = kTreeViewClass;
        tree.lpfnWndProc = &TreeViewClassProc;
        vwin::RegisterClass(&tree);
        return true;
    }();
    (void)registered;
}

LRESULT RamuloControl::Window::ControlWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCT *>(lParam);
        auto *window = static_cast<Window *>(create->lpCreateParams);
        vwin::SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        window->CreateTreeWindow(hWnd);
        return window->treeWindow_ ? 0 : -1;
    }
    if (message == WM_DESTROY) {
        if (auto *window = reinterpret_cast<Window *>(vwin::GetWindowLongPtr(hWnd, GWLP_USERDATA))) {
            window->controlWindow_ = nullptr;
            window->treeWindow_ = nullptr;
            window->context_->treeWindow = nullptr;
        }
    }
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

// The steps of the tree window's creation: the window, its font and images, the tracking
// variable, the posted initial build, and this control as the current one.
void RamuloControl::Window::CreateTreeWindow(HWND controlWindow) {
    HWND tree = vwin::CreateWindow(kTreeViewClass, "Tree View", kTreeWindowStyle, controlWindow, nullptr);
    if (!tree) return;
    vwin::SetWindowLongPtr(tree, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    treeViewProc_ = reinterpret_cast<WNDPROC>(
        vwin::SetWindowLongPtr(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeWindowProc)));
    treeWindow_ = tree;
    context_->treeWindow = tree;
    if (qtView_) BindQtView();
    tracking::PublishTrackingVariable(tree);
    vwin::PostMessage(tree, kMsgBuildTree, 0, 0);
    ProcessRefreshTimers().SetCurrent(loader_.get());
}

void RamuloControl::Window::BindQtView() {
    QTreeView *widget = qtView_->Widget();
    // The label font; the painting draws every label again in weight 400 or 700.
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    font.setWeight(QFont::Light);
    widget->setFont(font);
    widget->setFocusPolicy(Qt::StrongFocus);
    qtView_->SetStyler(
        [this](velmora::ui::TreeItem item, const velmora::ui::LabelStyle &) { return LabelStyle(item); });
    qtView_->OnContextRequest([this](velmora::ui::TreeItem item, QPoint at) {
        RightClick(item, {at.x(), at.y()});
    });
    qtView_->OnActivated([this](velmora::ui::TreeItem item) { return DoubleClick(item); });
    widget->installEventFilter(new RefreshKey(widget, [this] {
        if (treeWindow_) vwin::SendMessage(treeWindow_, kWmCommand, kCmdRefresh, 0);
    }));
}

LRESULT RamuloControl::Window::TreeWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto *window = reinterpret_cast<Window *>(vwin::GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (window && message == kWmCommand)
        return window->Run(Trigger::Command(static_cast<int>(wParam & 0xFFFF)), window->tree_.Selected(),
                           wParam, lParam);
    if (window && IsTreeWindowMessage(message) && FindCommand(Trigger::Message(message)))
        return window->Run(Trigger::Message(message), window->tree_.Selected(), wParam, lParam);
    if (message == WM_DESTROY) {
        // Records the bridge posted that the window will never handle are still its to free.
        MSG pending;
        while (vwin::PeekMessage(&pending, hWnd, kMsgTrackingRecord, kMsgTrackingRecord, PM_REMOVE))
            std::free(reinterpret_cast<void *>(pending.wParam));
    }
    if (window && window->treeViewProc_)
        return vwin::CallWindowProc(window->treeViewProc_, hWnd, message, wParam, lParam);
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

LRESULT RamuloControl::Window::Run(const Trigger &trigger, Node node, WPARAM wParam, LPARAM lParam) {
    const CommandEntry *entry = FindCommand(trigger);
    if (!entry) return 0;
    if (watcher) watcher(*entry, node);
    if (!entry->operation) {
        context_->OutputLine("\"" + std::string(entry->name) + "\" is not available yet.");
        return 0;
    }
    CommandCall call{*context_, node, wParam, lParam};
    return entry->operation(call);
}

void RamuloControl::Window::RightClick(Node node, velmora::ui::ScreenPoint at) {
    if (!tree_.View().IsLive(node) || !treeWindow_) return;
    const velmora::ui::Menu menu = ContextMenuFor(tree_, node);
    if (menu.Entries().empty()) return;
    tree_.Select(node);
    const int command = ui_.PopupMenu(menu, at);
    const velmora::ui::MenuEntry *chosen = menu.Find(command);
    if (!chosen || chosen->greyed) return;
    vwin::SendMessage(treeWindow_, kWmCommand, static_cast<WPARAM>(command), 0);
}

bool RamuloControl::Window::DoubleClick(Node node) {
    if (!tree_.View().IsLive(node)) return false;
    const std::optional<Trigger> action = DoubleClickAction(tree_, node);
    if (!action) return false;
    Run(*action, node, 0, 0);
    return true;
}

bool RamuloControl::Window::DropOn(Node dragged, Node target) {
    if (!tree_.View().IsLive(dragged) || !tree_.View().IsLive(target)) return false;
    return Run(Trigger::Action(kActDropState), dragged, 0, static_cast<LPARAM>(target)) != 0;
}

velmora::ui::LabelStyle RamuloControl::Window::LabelStyle(Node node) {
    return LabelStyleFor(tree_, node, [this] {
        return std::string(control_.Requests().Raise<RequestId::GetActiveProjectName>());
    });
}

void RamuloControl::Window::CloseSolution() {
    loader_->CloseSolution();
    velmora::ramulo::AnswerSlots &slots = control_.Slots();
    slots.projectList.Clear();
    slots.projectFileList.Clear();
    slots.eventIdList.Clear();
}

void RamuloControl::Window::SetExtent(int width, int height) {
    if (widget_) widget_->resize(width, height);
}

void RamuloControl::Window::TakeFocus() {
    if (!widget_ || !qtView_) return;
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == widget_ || widget_->isAncestorOf(focused))) return;
    qtView_->Widget()->setFocus();
}

} // namespace velmora::ramulo::shell
