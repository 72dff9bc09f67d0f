// Libraries and symbols, wide-string conversion, handles as text.
#include <gtest/gtest.h>

#include "vwin/handle.h"
#include "vwin/library.h"
#include "vwin/text.h"
#include "vwin/win.h"

namespace {

// Checks a library's life from load through symbol lookup to free, and the failure of each step,
// then the two text conversions: wide strings to UTF-8 and handles to text and back. Failures show
// as a null or false result, with the reason left in GetLastError or LastLibraryError.
TEST(Library, LoadsLooksUpAndFrees) {
    HMODULE module = vwin::LoadLibrary(VWIN_TEST_LIBRARY);
    ASSERT_NE(module, nullptr) << vwin::LastLibraryError();
    auto answer = reinterpret_cast<int (*)()>(vwin::GetProcAddress(module, "vwin_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(vwin::GetProcAddress(module, "no_such_symbol"), nullptr);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorSymbolNotFound);
    EXPECT_TRUE(vwin::FreeLibrary(module));
}

TEST(Library, MissingLibrariesAndBadArgumentsFail) {
    EXPECT_EQ(vwin::LoadLibrary("no-such-library.so"), nullptr);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorLibraryNotFound);
    EXPECT_FALSE(vwin::LastLibraryError().empty());
    EXPECT_EQ(vwin::LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(vwin::LoadLibrary(""), nullptr);
    EXPECT_EQ(vwin::GetProcAddress(nullptr, "x"), nullptr);
    EXPECT_FALSE(vwin::FreeLibrary(nullptr));
}

TEST(Text, WideToUtf8) {
    EXPECT_EQ(vwin::WideToUtf8(nullptr), "");
    EXPECT_EQ(vwin::WideToUtf8(L"lib/App.so"), "lib/App.so");
    // The three characters need two, three and four bytes of UTF-8, so each multi-byte length is
    // covered.
    EXPECT_EQ(vwin::WideToUtf8(L"\u00e9\u20ac\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A lone surrogate and the first value past U+10FFFF are no characters; each becomes U+FFFD,
    // the bytes EF BF BD.
    const wchar_t invalid[] = {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(vwin::WideToUtf8(invalid), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(HandleText, RoundTripsAndRejectsAnythingElse) {
    HWND h = vwin::MakeHandle(4321, 17);
    char text[19];
    vwin::HandleToText(h, text);
    EXPECT_EQ(vwin::HandleFromText(text), h);
    EXPECT_EQ(vwin::HandleFromText((std::string("0x") + text).c_str()), h);
    EXPECT_EQ(vwin::HandleProcessId(h), 4321u);
    EXPECT_EQ(vwin::HandleSerial(h), 17u);
    // Spaces and a sign, which strtoull would accept in front, are refused, as are zero, a bare
    // prefix and more digits than 64 bits hold.
    for (const char *bad : {"", "0", "xyz", "12 ", " 12", "-1", "0x", "1ffffffffffffffffff"}) {
        EXPECT_EQ(vwin::HandleFromText(bad), nullptr) << bad;
    }
    EXPECT_EQ(vwin::HandleFromText(nullptr), nullptr);
}

} // namespace
