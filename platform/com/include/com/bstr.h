// BSTR: the automation layer's string. A BSTR points at UTF-16 text that is preceded by its
// length in bytes (32 bits) and followed by a NUL; it may hold NULs of its own. A null BSTR is
// the empty string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::com {

using OLECHAR = char16_t;
using BSTR = OLECHAR *;

// Copies `length` units of `text` (or leaves them zero when `text` is null) into a new BSTR.
// Returns null when the memory cannot be had or the length does not fit the prefix.
BSTR SysAllocStringLen(const OLECHAR *text, std::uint32_t length);
// Copies a NUL-terminated text; null gives null.
BSTR SysAllocString(const OLECHAR *text);
void SysFreeString(BSTR text);
// Length in UTF-16 units / in bytes; 0 for null.
std::uint32_t SysStringLen(BSTR text);
std::uint32_t SysStringByteLen(BSTR text);

// Conversions between the narrow UTF-8 strings the deliverables work on and BSTR. Malformed
// input (invalid UTF-8, unpaired surrogates) becomes U+FFFD; nothing else is altered.
BSTR BstrFromUtf8(std::string_view text);
std::string Utf8FromBstr(BSTR text);
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

// Owns one BSTR and frees it when it goes.
class Bstr {
  public:
    Bstr() = default;
    explicit Bstr(std::string_view utf8) : text_(BstrFromUtf8(utf8)) {}
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    Bstr(Bstr &&other) noexcept : text_(other.Detach()) {}
    Bstr &operator=(Bstr &&other) noexcept;
    ~Bstr() { SysFreeString(text_); }

    // Takes ownership of a BSTR made elsewhere.
    static Bstr Adopt(BSTR text);

    BSTR Get() const { return text_; }
    BSTR Detach();
    std::string Utf8() const { return Utf8FromBstr(text_); }
    std::uint32_t Length() const { return SysStringLen(text_); }

  private:
    BSTR text_ = nullptr;
};

} // namespace velmora::com
