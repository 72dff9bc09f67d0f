// The default trace output: the trace receiver window that the desktop control publishes in the
// environment variable "qor_vcdev_info_var" (a window handle in hexadecimal; programs started from
// the IDE inherit it) gets the text as WM_COPYDATA 1101. Device builds have no means to learn a
// receiver, so there the text reaches only an installed output procedure.
//
// The variable is read at every output, so a restarted control's new window is found. The text goes
// to it through the window layer (to another process over its socket): 8-bit text with its
// terminator; wide text converted to UTF-16 (two bytes per unit plus the two-byte terminator, the
// desktop's form, since wchar_t has four bytes here). The output returns 1 when the receiver
// handled the message and 0 when there is none, the variable holds no handle, or the window cannot
// be reached.
#include "engine_trace.h"

#if KELVANE_TRACE_RECEIVER
#include <cstdlib>
#include <cstring>

#include "vwin/handle.h"
#include "vwin/win.h"
#endif

namespace kelvane {

#if KELVANE_TRACE_RECEIVER
namespace {

constexpr char kReceiverVariable[] = "qor_vcdev_info_var";
constexpr ULONG_PTR kTraceTextData = 1101;

// Wide text travels as UTF-16, two bytes per unit as on the desktop; the longest trace text of
// 512 characters needs at most 1024 units and the terminator.
constexpr size_t kMaxUtf16Units = 2 * 512 + 1;

// 1 when the receiver took the text; 0 without a receiver or when it could not be reached.
int SendToReceiver(const void *bytes, size_t size) {
    HWND receiver = DesktopReceiver();
    if (receiver == nullptr) return 0;
    COPYDATASTRUCT data{kTraceTextData, static_cast<DWORD>(size), const_cast<void *>(bytes)};
    return vwin::SendMessageChecked(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), nullptr) ? 1
                                                                                                        : 0;
}

// UTF-32 to UTF-16 with the terminator; stops before a character that would not fit. Returns
// the number of units written, terminator included.
size_t ToUtf16(const wchar_t *text, char16_t *out, size_t capacity) {
    size_t used = 0;
    for (; *text != L'\0'; ++text) {
        auto code = static_cast<uint32_t>(*text);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD; // not a character
        const size_t units = code > 0xFFFF ? 2 : 1;
        if (used + units + 1 > capacity) break;
        if (units == 2) {
            out[used++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out[used++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out[used++] = static_cast<char16_t>(code);
        }
    }
    out[used++] = u'\0';
    return used;
}

} // namespace

// Read on every output rather than once: the control publishes a new window when it restarts.
HWND DesktopReceiver() {
    const char *text = std::getenv(kReceiverVariable);
    return text ? vwin::HandleFromText(text) : nullptr;
}

int DefaultAsciiOutput(const char *text) {
    return SendToReceiver(text, std::strlen(text) + 1);
}

int DefaultWideOutput(const wchar_t *text) {
    char16_t utf16[kMaxUtf16Units];
    const size_t units = ToUtf16(text, utf16, kMaxUtf16Units);
    return SendToReceiver(utf16, units * sizeof(char16_t));
}

#else

int DefaultAsciiOutput(const char * /*text*/) {
    return 0;
}

int DefaultWideOutput(const wchar_t * /*text*/) {
    return 0;
}

HWND DesktopReceiver() {
    return nullptr;
}

#endif

} // namespace kelvane
