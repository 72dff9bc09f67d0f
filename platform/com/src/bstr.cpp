/*
 * Allocates and frees length-prefixed UTF-16 strings and converts between them and UTF-8. A BSTR
 * points just past a four-byte length, so it can be read as plain zero-terminated text while the
 * length functions step back to the prefix. Conversion goes one code point at a time: a decoder
 * yields a char32_t and an appender encodes it in the other form. Malformed input becomes U+FFFD
 * instead of failing the conversion.
 */
#include "com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace velmora::com {

namespace {

// The prefix holds the byte length; the text follows it directly.
constexpr std::size_t kPrefixSize = sizeof(std::uint32_t);

// Steps back from the characters to the start of the malloc block. Valid only for a non-null
// pointer that SysAllocStringLen returned; a pointer into the middle of a string would read text
// as a length.
std::uint32_t *PrefixOf(BSTR text) {
    return reinterpret_cast<std::uint32_t *>(reinterpret_cast<char *>(text) - kPrefixSize);
}

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string &out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which splits into 0x3D
        // and 0x200 and gives D83D DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | cp >> 10);
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// Decodes one code point at `pos` and advances past it; a malformed sequence yields the
// replacement character and consumes its first byte only, so decoding resynchronises.
char32_t DecodeUtf8(std::string_view text, std::size_t &pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // pos + extra is the index of the last byte needed, so checking it here keeps the loop below
    // inside the text.
    if (pos + extra >= text.size()) { // the sequence is cut off by the end of the text
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = cp << 6 | (next & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode range and encoded surrogates. C0 80 decodes
    // to 0, below the two-byte minimum of 0x80; as only C0 is consumed, the stray 80 then yields a
    // second replacement character.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

} // namespace

BSTR SysAllocStringLen(const OLECHAR *text, std::uint32_t length) {
    // Leaves room for the prefix and terminator within 32 bits: the largest length, 2147483643,
    // takes 4294967286 bytes of text and 4294967292 in all.
    constexpr std::uint32_t kMaxLength = (std::numeric_limits<std::uint32_t>::max() - 8) / 2;
    if (length > kMaxLength) return nullptr;
    const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
    auto *block = static_cast<char *>(std::malloc(kPrefixSize + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    const auto byteLength = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &byteLength, kPrefixSize);
    auto *chars = reinterpret_cast<BSTR>(block + kPrefixSize);
    // A null text asks for a zero-filled buffer of the given length, for the caller to fill.
    if (text != nullptr) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    chars[length] = u'\0';
    return chars;
}

BSTR SysAllocString(const OLECHAR *text) {
    if (text == nullptr) return nullptr;
    // Measures up to the first zero unit; text with embedded zeros needs SysAllocStringLen.
    return SysAllocStringLen(text, static_cast<std::uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(PrefixOf(text));
}

std::uint32_t SysStringByteLen(BSTR text) {
    return text == nullptr ? 0 : *PrefixOf(text);
}

std::uint32_t SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, since no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        AppendUtf16(out, DecodeUtf8(text, pos));
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra ++i then skips the low surrogate.
            const char32_t cp = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

BSTR BstrFromUtf8(std::string_view text) {
    const std::u16string wide = Utf16FromUtf8(text);
    // Empty text gives an allocated BSTR of length 0, not null; null means that the allocation
    // failed.
    return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

std::string Utf8FromBstr(BSTR text) {
    // The prefix sets the length, so embedded zeros survive, and a null BSTR reads as empty text.
    return Utf8FromUtf16(std::u16string_view(text == nullptr ? u"" : text, SysStringLen(text)));
}

Bstr &Bstr::operator=(Bstr &&other) noexcept {
    // Without this test, a self-move would free the string and then keep the dangling pointer.
    if (this != &other) {
        SysFreeString(text_);
        text_ = other.Detach();
    }
    return *this;
}

Bstr Bstr::Adopt(BSTR text) {
    Bstr owner;
    owner.text_ = text;
    return owner;
}

// Clears the member so that this object no longer frees the string; the caller must pass the
// result to SysFreeString or another owner.
BSTR Bstr::Detach() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
}

} // namespace velmora::com
