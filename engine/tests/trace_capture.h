// Captures the engine's trace output while it exists: both output procedures record their text
// and answer with a chosen result; the previous procedures and an all-on module mask come back
// when it goes.
#pragma once

#include <string>
#include <vector>

#include "sme.h"

// Whether the library under test is a debug build (set per test executable by the build).
#ifndef KELVANE_TEST_DEBUG
#error "KELVANE_TEST_DEBUG must name the build of the library under test"
#endif
constexpr bool kDebugBuild = KELVANE_TEST_DEBUG != 0;

class TraceCapture {
  public:
    TraceCapture() {
        Current() = this;
        previousAscii_ = SmeSetOutputDebugAsciiStrProc(RecordAscii);
        previousWide_ = SmeSetOutputDebugUnicodeStrProc(RecordWide);
    }
    ~TraceCapture() {
        SmeSetOutputDebugAsciiStrProc(previousAscii_);
        SmeSetOutputDebugUnicodeStrProc(previousWide_);
        SmeTurnOnAllModuleTracers();
        Current() = nullptr;
    }
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    std::vector<std::string> ascii;
    std::vector<std::wstring> wide;
    int result = 7; // what the procedures return, so that tests see it passed through

  private:
    static TraceCapture *&Current() {
        static TraceCapture *current = nullptr;
        return current;
    }
    static int RecordAscii(const char *text) {
        Current()->ascii.emplace_back(text);
        return Current()->result;
    }
    static int RecordWide(const wchar_t *text) {
        Current()->wide.emplace_back(text);
        return Current()->result;
    }

    SME_OUTPUT_DEBUG_ASCII_STR_PROC_T previousAscii_;
    SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T previousWide_;
};
