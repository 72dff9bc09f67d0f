// Window handles as text.
#include "vwin/handle.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vwin {

// Writes window handles as bare lowercase hex, where 16 digits and the terminator fit the 19
// bytes, and reads them back, giving null for text that is not wholly a non-zero address.
void HandleToText(HWND hWnd, char (&text)[19]) {
    std::snprintf(text, sizeof text, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hWnd)));
}

HWND HandleFromText(const char *text) {
    if (text == nullptr) return nullptr;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    // strtoull would take a sign or a leading space, so both are refused before it runs.
    if (*text == '\0' || *text == '-' || *text == '+' || *text == ' ') return nullptr;
    char *end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 16);
    if (errno != 0 || *end != '\0' || value == 0 || value > UINTPTR_MAX) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

} // namespace vwin
