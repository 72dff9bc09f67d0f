#pragma once
// A tool window's control that has a window of its own. When the IDE makes a tool window, it
// activates such a control in place on the host's site: the parent widget to put its window in
// (none for a host without windows: the control then keeps its items in memory) and the prompts
// its menus and message boxes go through. The host sizes it and gives it the focus.

#include "com/unknown.h"

class QWidget;

namespace velmora::ui {
class UiServices;
}

namespace velmora::ide {

struct ControlSite {
    QWidget *parent = nullptr;         // none: a host without windows
    ui::UiServices *prompts = nullptr; // none: nothing can be asked of the user
};

class IInPlaceControl : public com::IUnknown {
  public:
    static constexpr com::IID kIid{
        0x5d0c2b7e, 0x93a4, 0x4c61, {0x9f, 0x2e, 0x61, 0x0b, 0x7c, 0x3a, 0xd4, 0x18}};

    // Creates the control's window on the site; a second activation changes nothing.
    virtual com::HRESULT InPlaceActivate(const ControlSite &site) = 0;
    // The control's window on screen, null for a host without windows or before activation.
    virtual QWidget *Widget() = 0;
    // The container's rectangle for the control changed: the control fills it.
    virtual com::HRESULT SetExtent(int width, int height) = 0;
    // The control takes the focus (its tree, unless the focus is in it already).
    virtual com::HRESULT TakeFocus() = 0;

  protected:
    ~IInPlaceControl() = default;
};

} // namespace velmora::ide
