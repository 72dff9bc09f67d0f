#include "ide/output_window.h"

namespace velmora::ide {

void OutputWindowPane::outputString(std::string_view text) {
    text_ += text;
    if (listener_) listener_->textWritten(*this, text);
}

void OutputWindowPane::clear() {
    text_.clear();
    if (listener_) listener_->paneCleared(*this);
}

OutputWindowPane *OutputWindowPanes::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return panes_[static_cast<std::size_t>(index - 1)].get();
}

OutputWindowPane &OutputWindowPanes::add(std::string_view name) {
    panes_.push_back(std::make_unique<OutputWindowPane>(std::string(name), listener_));
    return *panes_.back();
}

} // namespace velmora::ide
