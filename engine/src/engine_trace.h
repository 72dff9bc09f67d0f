// Engine-internal part of the trace output.
#pragma once

#include <cwchar>

namespace kelvane {

// The default outputs, used when the application installed no output procedure (state tracking
// uses the 8-bit one directly). They hand the text to the desktop's trace receiver window when
// one is known and return 1; without a receiver, and always on the device builds, they return 0.
int DefaultAsciiOutput(const char *text);
int DefaultWideOutput(const wchar_t *text);

} // namespace kelvane
