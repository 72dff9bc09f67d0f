// The tracking variable "qor_vcdev_info_var". It is set when the tree window is made unless it
// exists, and removed on OnProjectUpdated(0); a second control of the process never takes it over.
#include "ramulo/tracking/tracking_variable.h"

#include <cstdlib>

#include "vwin/handle.h"

namespace velmora::ramulo::tracking {

bool PublishTrackingVariable(HWND treeWindow) {
    if (std::getenv(kTrackingVariable) != nullptr) return false;
    char text[19];
    vwin::HandleToText(treeWindow, text);
    return ::setenv(kTrackingVariable, text, 0) == 0;
}

void WithdrawTrackingVariable() {
    ::unsetenv(kTrackingVariable);
}

std::optional<std::string> TrackingVariable() {
    const char *value = std::getenv(kTrackingVariable);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

} // namespace velmora::ramulo::tracking
