// The IDE's windows. CreateToolWindow creates the ProgID's object through com::ClassRegistry (the
// per-user registry unless the host sets another) and asks it for IDispatch; a class that cannot be
// created gives its status and no window; an object without IDispatch gives a window with no
// control. A control that has a window of its own (ide::IInPlaceControl) is activated in place
// before CreateToolWindow returns, on the site the host set with Windows::SetControlSite: the
// parent widget for its window (none for a host without windows) and the UI layer's prompts;
// Window::InPlaceControl() then gives the host its widget, size and focus. The site's parent widget
// must outlive the control. A new tool window is hidden; closing a window
// hides it. The Output window is always there; panes are made by add and keep their text for the
// host to show (OutputListener).
#include "ide/windows.h"

namespace velmora::ide {

Windows::Windows() {
    auto output = std::make_unique<Window>(WindowKind::Output, "Output");
    output->output_ = std::make_unique<OutputWindow>();
    windows_.push_back(std::move(output));
}

Window *Windows::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return windows_[static_cast<std::size_t>(index - 1)].get();
}

Window *Windows::Item(WindowKind kind) const {
    for (const auto &window : windows_) {
        if (window->GetKind() == kind) return window.get();
    }
    return nullptr;
}

Window *Windows::Item(std::string_view caption) const {
    for (const auto &window : windows_) {
        if (window->Caption() == caption) return window.get();
    }
    return nullptr;
}

com::Status Windows::CreateToolWindow(AddIn &, std::string_view progId, std::string_view caption,
                                      std::string_view positionGuid, Window **window,
                                      com::IDispatch **control) {
    if (window) *window = nullptr;
    if (control) *control = nullptr;
    com::ComPtr<com::IUnknown> object;
    com::Status created = registry_.CreateInstance(progId, com::IUnknown::kIid, object.PutVoid());
    if (!created.IsOk()) return created;

    auto tool = std::make_unique<Window>(WindowKind::Tool, std::string(caption));
    tool->controlObject_ = object;
    tool->control_ = object.As<com::IDispatch>();
    tool->positionGuid_ = positionGuid;
    tool->inPlace_ = object.As<IInPlaceControl>();
    if (tool->inPlace_) tool->inPlace_->InPlaceActivate(site_);
    if (control && tool->control_) {
        *control = tool->control_.Get();
        (*control)->AddRef();
    }
    if (window) *window = tool.get();
    windows_.push_back(std::move(tool));
    return created;
}

} // namespace velmora::ide
