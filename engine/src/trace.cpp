// Trace output: the module filter, the output procedures and the three text buffers.
//
// Formatted text is cut to SME_TRACE_MAX_CHARS characters: the buffers are never overrun, the
// text handed on is always terminated, and an 8-bit text that was cut does not end in half a
// UTF-8 character.
//
// The trace functions are unguarded, as the engine's interface says: programs that trace from
// several threads serialise those calls themselves.
//
// - A format of SmeUnicodeTraceAscFmt longer than its buffer is widened into a block of its own
//   rather than cut, since a cut could leave half a conversion.
// - Module numbers below -1 are never traced, like those above 127; the on and off functions ignore
//   numbers outside 0 to 127. A NULL format traces nothing and returns 0.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "engine_trace.h"
#include "sme.h"

namespace kelvane {
namespace {

constexpr int kMaskWords = SME_TRACE_MODULE_COUNT / 32;
constexpr int kBufferChars = SME_TRACE_MAX_CHARS;

// Bit n of word n / 32 is module n; every module is on when the library is loaded.
uint32_t g_moduleMask[kMaskWords] = {~0u, ~0u, ~0u, ~0u};

SME_OUTPUT_DEBUG_ASCII_STR_PROC_T g_asciiProc = nullptr;
SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T g_unicodeProc = nullptr;

char g_asciiText[kBufferChars + 1];
wchar_t g_wideText[kBufferChars + 1];
wchar_t g_wideFormat[kBufferChars + 1]; // the 8-bit format of SmeUnicodeTraceAscFmt, widened

bool IsSwitchableModule(int module) {
    return module >= 0 && module < SME_TRACE_MODULE_COUNT;
}

bool IsTraced(int module) {
    if (module == SME_TRACE_ALWAYS) return true;
    if (!IsSwitchableModule(module)) return false;
    return (g_moduleMask[module / 32] >> (module % 32)) & 1u;
}

void SetAllModules(uint32_t word) {
    for (uint32_t &maskWord : g_moduleMask)
        maskWord = word;
}

// Drops a UTF-8 sequence that the cut at `length` split.
void DropSplitCharacter(char *text, int length) {
    int lead = length - 1;
    int continuations = 0;
    while (lead >= 0 && continuations < 3 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) {
        --lead;
        ++continuations;
    }
    if (lead < 0) return;
    const unsigned char byte = static_cast<unsigned char>(text[lead]);
    const int sequenceLength = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (sequenceLength > continuations + 1) text[lead] = '\0';
}

// The buffers are cleared first so that a conversion error leaves only the text formatted before
// it, never the rest of an earlier trace.
const char *FormatAscii(const char *format, va_list args) {
    std::memset(g_asciiText, 0, sizeof g_asciiText);
    const int length = std::vsnprintf(g_asciiText, sizeof g_asciiText, format, args);
    if (length > kBufferChars) DropSplitCharacter(g_asciiText, kBufferChars);
    return g_asciiText;
}

// vswprintf fails on text that does not fit and then leaves the buffer unterminated; the cleared
// last character terminates the cut text.
const wchar_t *FormatWide(const wchar_t *format, va_list args) {
    std::wmemset(g_wideText, L'\0', kBufferChars + 1);
    std::vswprintf(g_wideText, kBufferChars + 1, format, args);
    g_wideText[kBufferChars] = L'\0';
    return g_wideText;
}

int OutputAscii(const char *text) {
    return g_asciiProc ? g_asciiProc(text) : DefaultAsciiOutput(text);
}

int OutputWide(const wchar_t *text) {
    return g_unicodeProc ? g_unicodeProc(text) : DefaultWideOutput(text);
}

// One byte per character, terminator included (trace formats are ASCII).
void Widen(const char *text, size_t length, wchar_t *wide) {
    for (size_t i = 0; i <= length; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
}

} // namespace
} // namespace kelvane

using namespace kelvane;

extern "C" SME_API void SmeTurnOnModuleTracer(int module) {
    if (IsSwitchableModule(module)) g_moduleMask[module / 32] |= 1u << (module % 32);
}

extern "C" SME_API void SmeTurnOffModuleTracer(int module) {
    if (IsSwitchableModule(module)) g_moduleMask[module / 32] &= ~(1u << (module % 32));
}

extern "C" SME_API void SmeTurnOnAllModuleTracers(void) {
    SetAllModules(~0u);
}

extern "C" SME_API void SmeTurnOffAllModuleTracers(void) {
    SetAllModules(0u);
}

extern "C" SME_API int SmeAsciiTrace(int module, const char *format, ...) {
    if (!IsTraced(module) || format == nullptr) return 0;
    va_list args;
    va_start(args, format);
    const char *text = FormatAscii(format, args);
    va_end(args);
    return OutputAscii(text);
}

extern "C" SME_API int SmeUnicodeTrace(int module, const wchar_t *format, ...) {
    if (!IsTraced(module) || format == nullptr) return 0;
    va_list args;
    va_start(args, format);
    const wchar_t *text = FormatWide(format, args);
    va_end(args);
    return OutputWide(text);
}

extern "C" SME_API int SmeUnicodeTraceAscFmt(int module, const char *format, ...) {
    if (!IsTraced(module) || format == nullptr) return 0;
    // A format too long for the buffer is widened into a block of its own: cutting a format could
    // leave half a conversion at its end.
    const size_t length = std::strlen(format);
    wchar_t *wideFormat = g_wideFormat;
    if (length > static_cast<size_t>(kBufferChars)) {
        wideFormat = static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)));
        if (wideFormat == nullptr) return 0;
    }
    Widen(format, length, wideFormat);

    va_list args;
    va_start(args, format);
    const wchar_t *text = FormatWide(wideFormat, args);
    va_end(args);
    if (wideFormat != g_wideFormat) std::free(wideFormat);
    return OutputWide(text);
}

extern "C" SME_API SME_OUTPUT_DEBUG_ASCII_STR_PROC_T
SmeSetOutputDebugAsciiStrProc(SME_OUTPUT_DEBUG_ASCII_STR_PROC_T proc) {
    SME_OUTPUT_DEBUG_ASCII_STR_PROC_T previous = g_asciiProc;
    g_asciiProc = proc;
    return previous;
}

extern "C" SME_API SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T
SmeSetOutputDebugUnicodeStrProc(SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T proc) {
    SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T previous = g_unicodeProc;
    g_unicodeProc = proc;
    return previous;
}
