#pragma once
// The IDE's windows that the add-in reaches: the Output window and tool windows. A tool window
// hosts a control created by its ProgID through the class registry of the automation layer.
// Closing a window only hides it; the window object lives as long as the IDE.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/class_registry.h"
#include "com/dispatch.h"
#include "ide/control_site.h"
#include "ide/output_window.h"

namespace velmora::ide {

class AddIn;

enum class WindowKind { Output, Tool };

class Window {
  public:
    Window(WindowKind kind, std::string caption) : kind_(kind), caption_(std::move(caption)) {}

    WindowKind GetKind() const { return kind_; }
    const std::string &Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Close() { visible_ = false; }

    // The Output window's panes; nothing for a tool window.
    OutputWindow *GetOutputWindow() { return output_.get(); }
    // A tool window's control (its dispatch interface); empty for other windows and for a control
    // that has none.
    com::IDispatch *Object() const { return control_.Get(); }
    // The tool window's place, kept by the host between sessions.
    const std::string &PositionGuid() const { return positionGuid_; }
    // The control's in-place half when it has a window of its own (activated on creation).
    IInPlaceControl *InPlaceControl() const { return inPlace_.Get(); }

  private:
    friend class Windows;
    std::unique_ptr<OutputWindow> output_;
    com::ComPtr<com::IDispatch> control_;
    com::ComPtr<com::IUnknown> controlObject_;
    com::ComPtr<IInPlaceControl> inPlace_;
    std::string positionGuid_;
    WindowKind kind_;
    std::string caption_;
    bool visible_ = false;
};

class Windows {
  public:
    Windows();

    int Count() const { return static_cast<int>(windows_.size()); }
    Window *Item(int index) const;       // from 1 to Count(); nothing outside
    Window *Item(WindowKind kind) const; // the first window of the kind
    Window *Item(std::string_view caption) const;
    Window &Output() const { return *windows_.front(); }

    // Creates the control of the ProgID in a new, hidden tool window. On success *window is the
    // window and *control the control's dispatch interface, or empty when the control has none.
    // When the control cannot be created, its status comes back and no window is made. A control
    // with a window of its own is activated in place on the control site before this returns.
    com::Status CreateToolWindow(AddIn &addIn, std::string_view progId, std::string_view caption,
                                 std::string_view positionGuid, Window **window, com::IDispatch **control);

    // The class registry that controls are created from (the per-user one unless set).
    void SetClassRegistry(com::ClassRegistry registry) { registry_ = std::move(registry); }
    const com::ClassRegistry &ClassRegistry() const { return registry_; }
    // Where tool windows' controls are activated: the host's parent widget and prompts (by
    // default none: the controls work without windows and ask nothing).
    void SetControlSite(const ControlSite &site) { site_ = site; }
    const ControlSite &GetControlSite() const { return site_; }

  private:
    std::vector<std::unique_ptr<Window>> windows_;
    com::ClassRegistry registry_;
    ControlSite site_;
};

} // namespace velmora::ide
