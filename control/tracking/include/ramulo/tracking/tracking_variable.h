// The tracking variable: the process environment variable "qor_vcdev_info_var" that names the
// tree window (its handle in lower-case hexadecimal, no prefix). Debug programs started from
// this process inherit it and send their records and trace lines to that window.
#pragma once

#include <optional>
#include <string>

#include "ramulo/tracking/window_layer.h"

namespace velmora::ramulo::tracking {

inline constexpr const char *kTrackingVariable = "qor_vcdev_info_var";

// Sets the variable to the window's handle unless it exists already (the first tree window of
// a process keeps it). True when this call set it.
bool PublishTrackingVariable(HWND treeWindow);
// Removes it from the environment.
void WithdrawTrackingVariable();
// Its value, nothing when it is not set.
std::optional<std::string> TrackingVariable();

} // namespace velmora::ramulo::tracking
