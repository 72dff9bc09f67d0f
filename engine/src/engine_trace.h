// Engine-internal part of the trace output.
#pragma once

#include <cwchar>

#include "vwin/win_types.h"

namespace kelvane {

// The default outputs, used when the application installed no output procedure (state tracking
// uses the 8-bit one directly). They hand the text to the desktop's trace receiver window when
// one is known and return 1; without a receiver, and always on the device builds, they return 0.
int DefaultAsciiOutput(const char *text);
int DefaultWideOutput(const wchar_t *text);

// The desktop's tree window that the environment variable "qor_vcdev_info_var" names (a program
// started from the IDE inherits it): the trace receiver, and the local receiver of tracking
// records. Read anew at every call; nullptr without the variable, and always on the device
// builds.
HWND DesktopReceiver();

} // namespace kelvane
