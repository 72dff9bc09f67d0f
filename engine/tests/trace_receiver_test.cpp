// The default trace output of the host builds: without an output procedure, trace text goes as
// WM_COPYDATA 1101 to the window named by "qor_vcdev_info_var".
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sme.h"
#include "vtesting/child_process.h"
#include "vtesting/temp_folder.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

// Windows start the process's cross-process receiver in the per-user folder: the tests use a
// temporary one, made before the first test and removed at the end.
[[maybe_unused]] const std::string &g_home = vtesting::ProcessTestHome();

constexpr char kReceiverVariable[] = "qor_vcdev_info_var";
constexpr char kReceiverClass[] = "KelvaneTraceReceiverTest";

// One WM_COPYDATA message as it arrived. The bytes are copied because the sender's block is only
// valid while the message is being handled; a std::string also keeps embedded zero bytes.
struct Received {
    ULONG_PTR tag;
    std::string bytes;
};
std::vector<Received> g_received;

// Takes the length from cbData rather than searching for a terminator, so the tests can tell
// whether the terminator was sent: "n=4\n" must arrive as 5 bytes, not 4.
LRESULT ReceiverProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
    g_received.push_back({data->dwData, std::string(static_cast<const char *>(data->lpData), data->cbData)});
    return TRUE;
}

std::string HandleText(HWND hWnd) {
    char text[19];
    vwin::HandleToText(hWnd, text);
    return text;
}

// The UTF-16 bytes of a text, in this machine's byte order, terminator included.
std::string Utf16Bytes(const std::u16string &text) {
    // c_str() guarantees the terminator that size() leaves out, hence the + 1: u"ab" gives (2 + 1)
    // * 2 = 6 bytes.
    return std::string(reinterpret_cast<const char *>(text.c_str()), (text.size() + 1) * sizeof(char16_t));
}

// Gives each test a live receiver window whose handle is published in the environment, with both
// output procedures removed so that traces take the default path. The window belongs to the test's
// own thread.
class TraceReceiver : public ::testing::Test {
  protected:
    void SetUp() override {
        g_received.clear();
        const WNDCLASS windowClass{0, ReceiverProc, kReceiverClass};
        ASSERT_TRUE(vwin::RegisterClass(&windowClass));
        receiver_ = vwin::CreateWindow(kReceiverClass);
        ASSERT_NE(receiver_, nullptr);
        setenv(kReceiverVariable, HandleText(receiver_).c_str(), 1);
        // A null procedure selects the default output. The replaced procedures are kept so that
        // TearDown can put them back for later tests.
        previousAscii_ = SmeSetOutputDebugAsciiStrProc(nullptr);
        previousWide_ = SmeSetOutputDebugUnicodeStrProc(nullptr);
    }
    void TearDown() override {
        SmeSetOutputDebugAsciiStrProc(previousAscii_);
        SmeSetOutputDebugUnicodeStrProc(previousWide_);
        unsetenv(kReceiverVariable);
        // Null when the window was never created or a test has already destroyed it. The window
        // goes before its class, since a class still in use cannot be unregistered.
        if (receiver_) vwin::DestroyWindow(receiver_);
        vwin::UnregisterClass(kReceiverClass);
    }

    HWND receiver_ = nullptr;
    SME_OUTPUT_DEBUG_ASCII_STR_PROC_T previousAscii_ = nullptr;
    SME_OUTPUT_DEBUG_UNICODE_STR_PROC_T previousWide_ = nullptr;
};

TEST_F(TraceReceiver, EightBitTextArrivesWithItsTerminator) {
    EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "n=%d\n", 4), 1);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].tag, 1101u);
    // The explicit length keeps the zero byte; built from the literal alone, the string would stop
    // before it and hold 4 bytes.
    EXPECT_EQ(g_received[0].bytes, std::string("n=4\n\0", 5));
}

TEST_F(TraceReceiver, WideTextArrivesAsUtf16WithItsTerminator) {
    EXPECT_EQ(SmeUnicodeTrace(SME_TRACE_ALWAYS, L"\u00e9%d", 5), 1);
    EXPECT_EQ(SmeUnicodeTraceAscFmt(SME_TRACE_ALWAYS, "%s", "ab"), 1);
    // One wide character here becomes two UTF-16 units, so with the terminator 6 bytes are
    // expected.
    EXPECT_EQ(SmeUnicodeTrace(SME_TRACE_ALWAYS, L"\U0001F642"), 1); // beyond 16 bits: a surrogate pair
    ASSERT_EQ(g_received.size(), 3u);
    EXPECT_EQ(g_received[0].tag, 1101u);
    EXPECT_EQ(g_received[0].bytes, Utf16Bytes(u"\u00e95"));
    EXPECT_EQ(g_received[1].bytes, Utf16Bytes(u"ab"));
    EXPECT_EQ(g_received[2].bytes, Utf16Bytes(u"\U0001F642"));
}

TEST_F(TraceReceiver, AnInstalledProcedureTakesTheTextInstead) {
    // The odd result 5 shows that the trace call hands back the procedure's own return value,
    // which cannot be mistaken for the default output's 0 or 1.
    SmeSetOutputDebugAsciiStrProc([](const char *) { return 5; });
    EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "x"), 5);
    EXPECT_TRUE(g_received.empty());
}

TEST_F(TraceReceiver, WithoutAReachableReceiverTheOutputReturnsZero) {
    // Covers an empty value, a null handle, text that is no number and a text of 22 characters,
    // longer than a 64-bit number needs in hexadecimal.
    for (const char *value : {"", "0", "not a handle", "12345678901234567890ab"}) {
        setenv(kReceiverVariable, value, 1);
        EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "x"), 0) << '"' << value << '"';
        EXPECT_EQ(SmeUnicodeTrace(SME_TRACE_ALWAYS, L"x"), 0) << '"' << value << '"';
    }
    // The text is taken while the window still exists, which leaves a well-formed handle that
    // names no window.
    const std::string destroyed = HandleText(receiver_);
    ASSERT_TRUE(vwin::DestroyWindow(receiver_));
    // Keeps TearDown from destroying the window a second time.
    receiver_ = nullptr;
    setenv(kReceiverVariable, destroyed.c_str(), 1);
    EXPECT_EQ(SmeAsciiTrace(SME_TRACE_ALWAYS, "x"), 0);
    EXPECT_TRUE(g_received.empty());
}

// Runs the sender program with the receiver's environment while this thread keeps handling its
// messages; the sender's exit status is its trace call's result.
int RunSender(const char *kind, const char *text) {
    vtesting::ChildProcess sender({KELVANE_TRACE_SENDER, kind, text});
    if (!sender.Started()) return -1;
    // The sender's trace waits for the window's reply, and only this thread can give it. Waiting
    // for the child without pumping messages would leave both processes stuck.
    while (!sender.Ended()) {
        pollfd queue{vwin::QueueFd(), POLLIN, 0};
        // The 10 ms limit lets the loop notice that the child has ended even when no further
        // message wakes the queue.
        poll(&queue, 1, 10);
        vwin::PumpMessages();
    }
    const int status = sender.Wait();
    // A status of 1 is a delivered trace; the sender's own argument errors are 100 and 101, and -1
    // stands for a child that did not start or did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TraceReceiver, TextFromAnotherProcessReachesTheReceiver) {
    EXPECT_EQ(RunSender("ascii", "from afar"), 1);
    EXPECT_EQ(RunSender("wide", "wide from afar"), 1);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].tag, 1101u);
    EXPECT_EQ(g_received[0].bytes, std::string("from afar", 10));
    EXPECT_EQ(g_received[1].tag, 1101u);
    EXPECT_EQ(g_received[1].bytes, Utf16Bytes(u"wide from afar"));
}

} // namespace
