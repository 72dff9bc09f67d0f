// The control Ramulo: the automation object the add-in creates by its ProgID ("Ramulo.RamuloCtrl")
// and the owner of the tree window.
//
// Activated in place on its host's site (ide::IInPlaceControl), it makes its control window,
// whose creation makes the tree window: a window of the window layer, so that private messages,
// WM_COPYDATA from other processes and the bridge's posts reach it, bound to the UI layer's tree
// view (a QTreeView in the host's parent widget, or the in-memory tree for hosts without
// windows). The tree window runs every command and message through the command table.
// Notifications from the add-in go to the loader and the tracking display.
#pragma once

#include <functional>
#include <memory>

#include "ide/control_site.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"
#include "ramulo/shell/tree_access.h"

namespace velmora::ramulo::shell {

class RamuloControl final : public velmora::ramulo::RamuloCtrlObject,
                            public velmora::ide::IInPlaceControl,
                            public IRamuloTreeAccess {
  public:
    // A new control with one reference.
    static RamuloControl *Create();

    HRESULT QueryInterface(const velmora::com::IID &iid, void **object) override;
    std::uint32_t AddRef() override { return RamuloCtrlObject::AddRef(); }
    std::uint32_t Release() override { return RamuloCtrlObject::Release(); }

    // The notifications.
    HRESULT OnDocumentSaved(velmora::com::BSTR sFullName) override;
    HRESULT OnProjectUpdated(std::int32_t isOpened) override;
    HRESULT OnItemAdded(velmora::com::BSTR sItemName) override;
    HRESULT OnItemRemoved(velmora::com::BSTR sItemName) override;
    HRESULT OnDebuggerModeChanged() override;

    // ide::IInPlaceControl.
    HRESULT InPlaceActivate(const velmora::ide::ControlSite &site) override;
    QWidget *Widget() override;
    HRESULT SetExtent(int width, int height) override;
    HRESULT TakeFocus() override;

    // IRamuloTreeAccess.
    StateTree *Tree() override;
    HWND TreeWindow() override;
    void RightClick(Node node, velmora::ui::ScreenPoint at) override;
    void DoubleClick(Node node) override;
    bool DropOn(Node dragged, Node target) override;
    velmora::ui::LabelStyle LabelStyle(Node node) override;
    void WatchCommands(std::function<void(const CommandEntry &entry, Node node)> watcher) override;

    class Window; // the tree window and everything that lives as long as it

  private:
    RamuloControl();
    ~RamuloControl() override;

    std::unique_ptr<Window> window_;
};

} // namespace velmora::ramulo::shell
