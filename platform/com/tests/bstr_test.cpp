// BSTR memory and the UTF-8 <-> UTF-16 conversions.
#include "com/bstr.h"

#include <gtest/gtest.h>

namespace velmora::com {
namespace {

TEST(BstrTest, LengthPrefixCountsBytesAndKeepsEmbeddedNuls) {
    // The array has no terminator of its own, so the one checked at index 3 must come from the
    // allocation. Three UTF-16 units take 2 bytes each, hence 6.
    const char16_t text[] = {u'a', u'\0', u'b'};
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[3], u'\0'); // terminated after the counted text
    EXPECT_EQ(Utf8FromBstr(s), std::string("a\0b", 3));
    SysFreeString(s);
}

TEST(BstrTest, NullIsTheEmptyString) {
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(Utf8FromBstr(nullptr), "");
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr); // allowed, does nothing
}

TEST(BstrTest, NullSourceGivesZeroedText) {
    // Adopt takes over the raw string, which is why no SysFreeString follows.
    Bstr s = Bstr::Adopt(SysAllocStringLen(nullptr, 2));
    ASSERT_NE(s.Get(), nullptr);
    EXPECT_EQ(s.Get()[0], u'\0');
    EXPECT_EQ(s.Length(), 2u);
}

TEST(BstrTest, OverlongLengthIsRefused) {
    // That many two-byte units need nearly 8 GiB, more than a 32-bit byte count can hold.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(BstrTest, OwnerFreesAndMoves) {
    Bstr a("Zustand");
    Bstr b = std::move(a);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Utf8(), "Zustand");
    // Detach gives the string back to the caller, who must now free it.
    BSTR raw = b.Detach();
    EXPECT_EQ(b.Get(), nullptr);
    SysFreeString(raw);
}

struct RoundTrip {
    const char *utf8;
    std::u16string utf16;
};

TEST(BstrTest, ConversionsRoundTrip) {
    const RoundTrip cases[] = {
        {"", u""},
        {"State_1", u"State_1"},
        {"Zustand \xC3\x84rger", u"Zustand \u00C4rger"}, // two-byte sequence
        {"\xE7\x8A\xB6\xE6\x80\x81", u"\u72B6\u6001"},   // three-byte sequences
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},           // four bytes, a surrogate pair
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
        Bstr s(c.utf8);
        // Length counts UTF-16 units, not characters: "\U0001F600!" has two characters but three
        // units.
        EXPECT_EQ(s.Length(), c.utf16.size());
        EXPECT_EQ(s.Utf8(), c.utf8);
    }
}

// Decoding goes on after a bad byte, with one U+FFFD for each byte that is refused: the three
// bytes of the encoded surrogate give three, and the "z" after a cut-off 0xC3 survives.
TEST(BstrTest, MalformedUtf8BecomesReplacementCharacters) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\x80z", u"a\uFFFDz"},                           // stray continuation byte
        {"a\xC3", u"a\uFFFD"},                             // sequence cut off at the end
        {"\xC3z", u"\uFFFDz"},                             // sequence cut off by a non-continuation
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong encoding of "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const auto &[in, out] : cases) {
        // Most of these inputs are not printable as they stand, so the trace shows them escaped.
        SCOPED_TRACE(testing::PrintToString(in));
        EXPECT_EQ(Utf16FromUtf8(in), out);
    }
}

// A high surrogate needs a low one right after it, and neither "b" nor the end of the text is one.
// U+FFFD is EF BF BD in UTF-8.
TEST(BstrTest, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The literal is split because "\xBDb" would be read as one longer hex escape.
    EXPECT_EQ(Utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                           "b");
    EXPECT_EQ(Utf8FromUtf16(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromUtf16(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD"); // high at the end
}

} // namespace
} // namespace velmora::com
