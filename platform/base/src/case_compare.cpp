/*
 * Compares text byte by byte through LowerAscii, so the comparisons agree on which letters are the
 * same, and ToLowerAscii alone makes a lowered copy.
 */
#include "vbase/case_compare.h"

#include <algorithm>

namespace vbase {
namespace {

bool SameLetter(char x, char y) {
    return LowerAscii(x) == LowerAscii(y);
}

} // namespace

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and sort before the
        // ASCII letters without these casts.
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), SameLetter) != text.end();
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    // The size check must come first: for "dll" and ".dll", 3 - 4 would wrap round and substr
    // would throw.
    return text.size() >= end.size() && EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

} // namespace vbase
