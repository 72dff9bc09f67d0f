// Trace output: the module filter, the three trace functions, the output procedures and text
// that does not fit the buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "trace_capture.h"

namespace {

using Texts = std::vector<std::string>;
using WideTexts = std::vector<std::wstring>;

// The capture member lives as long as one test: it collects what the output procedures receive in
// its ascii and wide lists, and its result is what a successful trace call returns. A text missing
// from the lists was therefore stopped before it reached a procedure.
class Trace : public ::testing::Test {
  protected:
    TraceCapture capture_;
};

TEST_F(Trace, EveryModuleIsOnUntilSwitchedOff) {
    // The modules sit at the edges of the mask's 32-bit words: 0 and 31 in the first, 32 at the
    // start of the second and 127 at the very end.
    for (int module : {0, 5, 31, 32, 127})
        EXPECT_EQ(SmeAsciiTrace(module, "m%d", module), capture_.result);
    EXPECT_EQ(capture_.ascii, (Texts{"m0", "m5", "m31", "m32", "m127"}));
}

TEST_F(Trace, ModulesOutsideTheMaskAreNeverTracedButTheAlwaysModuleIs) {
    // 128 is the first number past the mask. -1 is left out because it is traced even though it
    // has no bit, as a later test expects.
    for (int module : {128, 1000, -2, -1000}) {
        EXPECT_EQ(SmeAsciiTrace(module, "x"), 0);
        EXPECT_EQ(SmeUnicodeTrace(module, L"x"), 0);
        EXPECT_EQ(SmeUnicodeTraceAscFmt(module, "x"), 0);
    }
    EXPECT_TRUE(capture_.ascii.empty());
    EXPECT_TRUE(capture_.wide.empty());

    SmeTurnOffAllModuleTracers();
    EXPECT_EQ(SmeAsciiTrace(5, "five"), 0);
    EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "always"), capture_.result);
    EXPECT_EQ(SmeUnicodeTrace(SME_TRACE_ALWAYS, L"wide"), capture_.result);
    EXPECT_EQ(capture_.ascii, (Texts{"always"}));
    EXPECT_EQ(capture_.wide, (WideTexts{L"wide"}));
}

TEST_F(Trace, EachModuleHasABitOfItsOwn) {
    SmeTurnOffAllModuleTracers();
    SmeTurnOnModuleTracer(37); // word 1, bit 5
    // 5, 69 and 101 use bit 5 of words 0, 2 and 3, while 36 and 38 are the neighbours of 37 in
    // word 1. Mixing up either the word or the bit would let one of them through.
    for (int module : {5, 36, 37, 38, 69, 101})
        SmeAsciiTrace(module, "%d", module);
    EXPECT_EQ(capture_.ascii, (Texts{"37"}));

    // The list keeps growing during a test, so the first half's "37" has to go before the second
    // comparison.
    capture_.ascii.clear();
    SmeTurnOnAllModuleTracers();
    SmeTurnOffModuleTracer(127);
    SmeTurnOffModuleTracer(0);
    for (int module : {0, 1, 126, 127})
        SmeAsciiTrace(module, "%d", module);
    EXPECT_EQ(capture_.ascii, (Texts{"1", "126"}));
}

TEST_F(Trace, SwitchingAModuleOutsideTheMaskChangesNothing) {
    SmeTurnOffAllModuleTracers();
    for (int module : {-1, -2, 128, 160})
        SmeTurnOnModuleTracer(module);
    // Includes the modules that a wrapped index would hit: modulo 128, 128 lands on 0, 160 on 32
    // and -1 on 127.
    for (int module : {0, 31, 32, 63, 96, 127})
        SmeAsciiTrace(module, "x");
    EXPECT_TRUE(capture_.ascii.empty());

    SmeTurnOnAllModuleTracers();
    for (int module : {-1, -2, 128, 160})
        SmeTurnOffModuleTracer(module);
    // -1 still gets through although it was switched off just above, since there is no bit for it
    // to lose.
    for (int module : {-1, 0, 127})
        SmeAsciiTrace(module, "%d", module);
    EXPECT_EQ(capture_.ascii, (Texts{"-1", "0", "127"}));
}

TEST_F(Trace, FormatsFollowThePrintfFamily) {
    SmeAsciiTrace(1, "%s=%d %x %5.2f|%c", "n", -12, 255u, 3.14159, 'z');
    // In a wide format %ls takes wide text and %s narrow text, as in standard C; on Windows the
    // wide functions read %s the other way round.
    SmeUnicodeTrace(1, L"%ls=%d %s", L"w", 7, "narrow");
    SmeUnicodeTraceAscFmt(1, "%d", 3);
    SmeUnicodeTraceAscFmt(1, "%s and %ls", "narrow", L"wide");
    EXPECT_EQ(capture_.ascii, (Texts{"n=-12 ff  3.14|z"}));
    EXPECT_EQ(capture_.wide, (WideTexts{L"w=7 narrow", L"3", L"narrow and wide"}));
}

TEST_F(Trace, InstallingAProcedureReturnsThePreviousOne) {
    // Each call both installs and reports. Removing ours returns it, installing it over nothing
    // returns null, and installing it again returns ours. The test ends with the capture's
    // procedures in place, as it began.
    SME_OUTPUT_DEBUG_ASCII_STR_PROC_T ours = SmeSetOutputDebugAsciiStrProc(nullptr);
    SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T oursWide = SmeSetOutputDebugUnicodeStrProc(nullptr);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(oursWide, nullptr);
    EXPECT_EQ(SmeSetOutputDebugAsciiStrProc(ours), nullptr);
    EXPECT_EQ(SmeSetOutputDebugUnicodeStrProc(oursWide), nullptr);
    EXPECT_EQ(SmeSetOutputDebugAsciiStrProc(ours), ours);
    EXPECT_EQ(SmeSetOutputDebugUnicodeStrProc(oursWide), oursWide);
}

TEST_F(Trace, ANullFormatTracesNothing) {
    // Module 1 is on, so nothing but the null format can be what stops these calls.
    EXPECT_EQ(SmeAsciiTrace(1, nullptr), 0);
    EXPECT_EQ(SmeUnicodeTrace(1, nullptr), 0);
    EXPECT_EQ(SmeUnicodeTraceAscFmt(1, nullptr), 0);
    EXPECT_TRUE(capture_.ascii.empty());
    EXPECT_TRUE(capture_.wide.empty());
}

// Text longer than the buffers is cut to their 512 characters.
TEST_F(Trace, LongTextIsCutToTheBuffer) {
    const std::string longText(700, 'a');
    const std::wstring longWide(700, L'w');
    // 700 characters become 512, and the limit counts characters, not bytes, for wide text. The
    // terminator is not part of the 512, as the texts of exactly 512 below arrive whole.
    SmeAsciiTrace(1, "%s", longText.c_str());
    SmeUnicodeTrace(1, L"%ls", longWide.c_str());
    SmeUnicodeTraceAscFmt(1, "%s", longText.c_str());
    SmeAsciiTrace(1, "%s", std::string(512, 'b').c_str()); // exactly fits
    SmeUnicodeTrace(1, L"%ls", std::wstring(512, L'c').c_str());
    EXPECT_EQ(capture_.ascii, (Texts{std::string(512, 'a'), std::string(512, 'b')}));
    EXPECT_EQ(capture_.wide,
              (WideTexts{std::wstring(512, L'w'), std::wstring(512, L'a'), std::wstring(512, L'c')}));

    // A shorter text afterwards carries nothing of the long one.
    SmeUnicodeTrace(1, L"short");
    EXPECT_EQ(capture_.wide.back(), L"short");
}

TEST_F(Trace, AFormatLongerThanTheBufferStillFormatsWhole) {
    const std::string format = std::string(600, '.') + "%d";
    SmeUnicodeTraceAscFmt(1, format.c_str(), 5);
    // Both formats have 602 characters. Here the number comes first, so the output of 601
    // characters is cut to "5" and 511 dots; in the other one the number falls beyond the cut and
    // only dots remain.
    const std::string shortFormat = "%d" + std::string(600, '.');
    SmeUnicodeTraceAscFmt(1, shortFormat.c_str(), 5);
    ASSERT_EQ(capture_.wide.size(), 2u);
    EXPECT_EQ(capture_.wide[0], std::wstring(512, L'.'));
    EXPECT_EQ(capture_.wide[1], L"5" + std::wstring(511, L'.'));
}

// The cut moves back to the start of a UTF-8 character that would be split, so a result can be
// shorter than 512 bytes. With 509 letters and a four-byte character, three of its bytes would
// fit, but all are dropped and 509 bytes remain.
TEST_F(Trace, CutTextDoesNotEndInHalfACharacter) {
    const std::string twoByte = "\xC3\xA9"; // é
    const std::string fourByte = "\xF0\x9F\x99\x82";
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(511, 'a') + twoByte, std::string(511, 'a')},                 // split after its lead byte
        {std::string(510, 'a') + twoByte + "z", std::string(510, 'a') + twoByte}, // whole, then cut
        {std::string(509, 'a') + fourByte, std::string(509, 'a')},                // three of four bytes fit
        {std::string(508, 'a') + fourByte + "z", std::string(508, 'a') + fourByte},
    };
    for (const Case &c : cases) {
        capture_.ascii.clear();
        SmeAsciiTrace(1, "%s", c.text.c_str());
        ASSERT_EQ(capture_.ascii.size(), 1u);
        EXPECT_EQ(capture_.ascii[0], c.expected) << "text of " << c.text.size() << " bytes";
    }
}

TEST_F(Trace, WithoutAProcedureOrAReceiverTheTextGoesNowhere) {
    // The variable may be set in the environment the tests were started from, and the default
    // output would then try to reach that window.
    unsetenv("qor_vcdev_info_var");
    SmeSetOutputDebugAsciiStrProc(nullptr);
    SmeSetOutputDebugUnicodeStrProc(nullptr);
    EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "lost"), 0);
    EXPECT_EQ(SmeUnicodeTrace(SME_TRACE_ALWAYS, L"lost"), 0);
    EXPECT_EQ(SmeUnicodeTraceAscFmt(SME_TRACE_ALWAYS, "lost"), 0);
}

#if defined(__arm__)
// Device builds have no means to learn a receiver: a published one is not used.
TEST_F(Trace, DeviceBuildsIgnoreAPublishedReceiver) {
    setenv("qor_vcdev_info_var", "1a2b", 1);
    SmeSetOutputDebugAsciiStrProc(nullptr);
    SmeSetOutputDebugUnicodeStrProc(nullptr);
    EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "lost"), 0);
    EXPECT_EQ(SmeUnicodeTrace(SME_TRACE_ALWAYS, L"lost"), 0);
    // The environment belongs to the whole process, so the value would otherwise stay for the
    // tests that follow.
    unsetenv("qor_vcdev_info_var");
}
#endif

} // namespace
