/*
 * The control's COM side, which passes the host's calls to the window object behind window_. That
 * object exists once InPlaceActivate has succeeded; until then calls succeed without effect or
 * return null, false or a default. A saved document and an opened project reach the tree window as
 * messages and so run through the command table, while the other notifications call the window
 * object or its parts directly.
 */
#include "ramulo/shell/ramulo_control.h"

#include "com/bstr.h"
#include "control_window.h"
#include "ramulo/tracking/window_layer.h"

namespace velmora::ramulo::shell {

RamuloControl *RamuloControl::Create() {
    return new RamuloControl();
}

RamuloControl::RamuloControl() = default;

// Defined here because destroying window_ needs the complete Window type from control_window.h.
RamuloControl::~RamuloControl() = default;

// Each interface needs its own cast, since the base subobjects can lie at different addresses. The
// reference added before returning belongs to the caller. A null object pointer or another
// interface id is left to the base class.
HRESULT RamuloControl::QueryInterface(const velmora::com::IID &iid, void **object) {
    if (object != nullptr && iid == velmora::ide::IInPlaceControl::kIid) {
        *object = static_cast<velmora::ide::IInPlaceControl *>(this);
        AddRef();
        return velmora::com::S_OK;
    }
    if (object != nullptr && iid == IRamuloTreeAccess::kIid) {
        *object = static_cast<IRamuloTreeAccess *>(this);
        AddRef();
        return velmora::com::S_OK;
    }
    return RamuloCtrlObject::QueryInterface(iid, object);
}

// Notifications before the control was activated find no tree and change nothing.

HRESULT RamuloControl::OnDocumentSaved(velmora::com::BSTR sFullName) {
    // Sent, not posted: the file has been rescanned when the notification returns.
    if (window_ && window_->TreeWindow())
        vwin::SendMessage(window_->TreeWindow(), kMsgDocumentSaved, reinterpret_cast<WPARAM>(&sFullName), 0);
    return velmora::com::S_OK;
}

HRESULT RamuloControl::OnProjectUpdated(std::int32_t isOpened) {
    if (!window_) return velmora::com::S_OK;
    if (isOpened != 0) {
        // The refresh runs from the message loop, after this notification has returned.
        if (window_->TreeWindow()) vwin::PostMessage(window_->TreeWindow(), kWmCommand, kCmdRefresh, 0);
    } else {
        // Done before the notification returns, unlike the refresh above; it also empties the
        // project, project file and event ID answer slots.
        window_->CloseSolution();
    }
    return velmora::com::S_OK;
}

HRESULT RamuloControl::OnItemAdded(velmora::com::BSTR sItemName) {
    if (window_) window_->Loader().ItemAdded(velmora::com::Utf8FromBstr(sItemName));
    return velmora::com::S_OK;
}

HRESULT RamuloControl::OnItemRemoved(velmora::com::BSTR sItemName) {
    if (window_) window_->Loader().ItemRemoved(velmora::com::Utf8FromBstr(sItemName));
    return velmora::com::S_OK;
}

HRESULT RamuloControl::OnDebuggerModeChanged() {
    if (window_) window_->Tracking().ClearActiveProject();
    return velmora::com::S_OK;
}

HRESULT RamuloControl::InPlaceActivate(const velmora::ide::ControlSite &site) {
    // A second activation keeps the existing window and ignores the new site.
    if (window_) return velmora::com::S_OK;
    window_ = std::make_unique<Window>(*this, site);
    // The constructor returns no status, so a missing tree window is the sign that creation
    // failed. Dropping the object lets a later activation try again.
    if (!window_->TreeWindow()) {
        window_.reset();
        return velmora::com::E_FAIL;
    }
    return velmora::com::S_OK;
}

// Also null after activation on a site without a parent, where the tree lives in memory and no
// widget is made.
QWidget *RamuloControl::Widget() {
    return window_ ? window_->Widget() : nullptr;
}

HRESULT RamuloControl::SetExtent(int width, int height) {
    if (window_) window_->SetExtent(width, height);
    return velmora::com::S_OK;
}

HRESULT RamuloControl::TakeFocus() {
    if (window_) window_->TakeFocus();
    return velmora::com::S_OK;
}

StateTree *RamuloControl::Tree() {
    return window_ ? &window_->Tree() : nullptr;
}

HWND RamuloControl::TreeWindow() {
    return window_ ? window_->TreeWindow() : nullptr;
}

void RamuloControl::RightClick(Node node, velmora::ui::ScreenPoint at) {
    if (window_) window_->RightClick(node, at);
}

void RamuloControl::DoubleClick(Node node) {
    if (window_) window_->DoubleClick(node);
}

// False means either no window yet or a refused drop.
bool RamuloControl::DropOn(Node dragged, Node target) {
    return window_ && window_->DropOn(dragged, target);
}

velmora::ui::LabelStyle RamuloControl::LabelStyle(Node node) {
    return window_ ? window_->LabelStyle(node) : velmora::ui::LabelStyle{};
}

// The watcher is stored in the window object, so one set before activation is lost. Run calls it
// before the operation, and also for entries that have none.
void RamuloControl::WatchCommands(std::function<void(const CommandEntry &, Node)> watcher) {
    if (window_) window_->watcher = std::move(watcher);
}

} // namespace velmora::ramulo::shell
