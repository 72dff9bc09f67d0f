/*
 * Collects text in panes and tells the listener, if there is one, after each write or clear, when
 * the pane already holds its new state.
 */
#include "ide/output_window.h"

namespace velmora::ide {

void OutputWindowPane::OutputString(std::string_view text) {
    text_ += text;
    // The listener gets just the new piece, not the pane's whole text.
    if (listener_) listener_->TextWritten(*this, text);
}

void OutputWindowPane::Clear() {
    text_.clear();
    if (listener_) listener_->PaneCleared(*this);
}

OutputWindowPane *OutputWindowPanes::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return panes_[static_cast<std::size_t>(index - 1)].get();
}

OutputWindowPane &OutputWindowPanes::Add(std::string_view name) {
    panes_.push_back(std::make_unique<OutputWindowPane>(std::string(name), listener_));
    return *panes_.back();
}

} // namespace velmora::ide
