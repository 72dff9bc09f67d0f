/*
 * Converts GUIDs to text and back. FormatGuid writes the braced form in capitals, while ParseGuid
 * takes digits of either case, with or without braces. The parser moves one position through the
 * text by way of ReadHex and Expect, and gives up at the first character out of place.
 */
#include "com/guid.h"

#include <cstdio>

namespace velmora::com {

std::string FormatGuid(const GUID &g) {
    // The text takes 32 digits, 4 hyphens and 2 braces, 38 characters, plus the terminating zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at `pos` and advances past them.
bool ReadHex(std::string_view text, std::size_t &pos, int digits, std::uint32_t &value) {
    // Checking the length first keeps the loop inside the text. On failure pos stays where it was,
    // but value may already be overwritten.
    if (pos + digits > text.size()) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = HexDigit(text[pos + i]);
        if (d < 0) return false;
        // Each digit moves the earlier ones up four bits: "1A" gives 1, then 16 + 10 = 26. Eight
        // digits fill the 32 bits.
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    pos += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t &pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

std::optional<GUID> ParseGuid(std::string_view text) {
    const bool braced = !text.empty() && text.front() == '{';
    if (braced) {
        // A lone "{" fails here, as its last character is no "}", so at least two characters
        // remain for the substr below.
        if (text.back() != '}') return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    GUID g{};
    std::size_t pos = 0;
    std::uint32_t v = 0;
    if (!ReadHex(text, pos, 8, v)) return std::nullopt;
    g.Data1 = v;
    if (!Expect(text, pos, '-') || !ReadHex(text, pos, 4, v)) return std::nullopt;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!Expect(text, pos, '-') || !ReadHex(text, pos, 4, v)) return std::nullopt;
    g.Data3 = static_cast<std::uint16_t>(v);
    if (!Expect(text, pos, '-')) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        // The last hyphen stands after the second byte of Data4.
        if (i == 2 && !Expect(text, pos, '-')) return std::nullopt;
        if (!ReadHex(text, pos, 2, v)) return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    // Refuses trailing characters, including a closing brace that had no opening one.
    if (pos != text.size()) return std::nullopt;
    return g;
}

} // namespace velmora::com
