// Wide strings (UTF-32 on this platform) to UTF-8.
#include "vwin/text.h"

#include <cstdint>

namespace vwin {

// Encodes wide strings as UTF-8, relying on each wchar_t holding a whole code point; a null
// pointer gives an empty string.
static_assert(sizeof(wchar_t) == 4, "wide strings are UTF-32 here");

std::string WideToUtf8(const wchar_t *text) {
    std::string utf8;
    if (text == nullptr) return utf8;
    for (; *text != L'\0'; ++text) {
        uint32_t c = static_cast<uint32_t>(*text);
        // Surrogates and values past the last code point, negative ones included after the cast,
        // become U+FFFD, so the output stays valid UTF-8.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example U+20AC becomes E2 82 AC: the top 4 bits, then 6 and 6.
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

} // namespace vwin
