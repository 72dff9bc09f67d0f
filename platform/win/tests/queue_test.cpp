// Thread message queues: posting, taking, peeking, the quit message, filters, the descriptor
// for foreign event loops.
#include <poll.h>

#include <thread>

#include <gtest/gtest.h>

#include "vwin/win.h"

namespace {

// Exercises the message queue of the thread that runs the tests, mostly by posting to itself and
// taking the messages back with GetMessage, PeekMessage or PumpMessages. That queue outlives a
// single test, so each test takes out what it posted; a leftover message would turn up in the next
// one. The descriptor tests ask with a zero poll timeout, which reports the state at that moment
// and never waits.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(ThreadQueue, ThreadIdentifiersAreNonzeroAndDistinct) {
    DWORD mine = vwin::GetCurrentThreadId();
    DWORD other = 0;
    // The join makes the write to other visible here before it is compared.
    std::thread([&] { other = vwin::GetCurrentThreadId(); }).join();
    EXPECT_NE(mine, 0u);
    EXPECT_NE(other, 0u);
    EXPECT_NE(mine, other);
    EXPECT_EQ(vwin::GetCurrentThreadId(), mine);
}

TEST(ThreadQueue, PostedMessagesComeInOrderWithTheirParameters) {
    DWORD self = vwin::GetCurrentThreadId();
    ASSERT_TRUE(vwin::PostThreadMessage(self, WM_USER + 1, 11, -1));
    ASSERT_TRUE(vwin::PostThreadMessage(self, WM_USER + 2, 22, 2));
    MSG msg{};
    ASSERT_EQ(vwin::GetMessage(&msg), 1);
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, -1);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_EQ(vwin::GetMessage(&msg), 1);
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_FALSE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(ThreadQueue, PostedQuitEndsGetWithItsParameters) {
    DWORD self = vwin::GetCurrentThreadId();
    ASSERT_TRUE(vwin::PostThreadMessage(self, WM_QUIT, 7, 1234));
    MSG msg{};
    EXPECT_EQ(vwin::GetMessage(&msg), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 1234);
}

TEST(ThreadQueue, PostQuitMessageWaitsForPostedMessages) {
    // The quit is requested first yet comes out last: GetMessage returns 1 for WM_USER, then 0
    // with the exit code 3 in wParam.
    vwin::PostQuitMessage(3);
    ASSERT_TRUE(vwin::PostThreadMessage(vwin::GetCurrentThreadId(), WM_USER, 0, 0));
    MSG msg{};
    EXPECT_EQ(vwin::GetMessage(&msg), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(vwin::GetMessage(&msg), 0);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(ThreadQueue, PeekWithoutRemovingLeavesTheMessage) {
    ASSERT_TRUE(vwin::PostThreadMessage(vwin::GetCurrentThreadId(), WM_USER, 5, 0));
    MSG msg{};
    // PM_NOREMOVE leaves the message queued, so the second peek finds the same one and only the
    // third finds nothing.
    ASSERT_TRUE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(ThreadQueue, RangeFilterSkipsOtherMessages) {
    DWORD self = vwin::GetCurrentThreadId();
    ASSERT_TRUE(vwin::PostThreadMessage(self, WM_USER, 1, 0));
    ASSERT_TRUE(vwin::PostThreadMessage(self, WM_APP, 2, 0));
    MSG msg{};
    // Both bounds are WM_APP, so the older WM_USER message is passed over and stays queued for the
    // unfiltered call below.
    ASSERT_EQ(vwin::GetMessage(&msg, nullptr, WM_APP, WM_APP), 1);
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_EQ(vwin::GetMessage(&msg), 1);
    EXPECT_EQ(msg.wParam, 1u);
}

TEST(ThreadQueue, GetWaitsForAMessageFromAnotherThread) {
    DWORD self = vwin::GetCurrentThreadId();
    // The id is taken before the thread starts, since GetCurrentThreadId inside the lambda would
    // name the poster. The post may come before or during the wait; the result is the same.
    std::thread poster([self] { vwin::PostThreadMessage(self, WM_USER, 42, 0); });
    MSG msg{};
    ASSERT_EQ(vwin::GetMessage(&msg), 1);
    EXPECT_EQ(msg.wParam, 42u);
    poster.join();
}

TEST(ThreadQueue, PostingToAnEndedOrUnknownThreadFails) {
    DWORD ended = 0;
    // Joining first guarantees that the thread has ended before its id is used.
    std::thread([&] { ended = vwin::GetCurrentThreadId(); }).join();
    for (DWORD id : {ended, DWORD{0}, DWORD{0xFFFFFFF0u}}) {
        EXPECT_FALSE(vwin::PostThreadMessage(id, WM_USER, 0, 0)) << id;
        EXPECT_EQ(vwin::GetLastError(), vwin::kErrorInvalidThread);
    }
}

TEST(ThreadQueue, GetWithoutAMessageRecordIsAnError) {
    // The error is -1, which is nonzero, so a message loop has to test for > 0 to stop on it.
    EXPECT_EQ(vwin::GetMessage(nullptr), -1);
    EXPECT_FALSE(vwin::PeekMessage(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST(QueueFd, ReadableExactlyWhileMessagesWait) {
    int fd = vwin::QueueFd();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(vwin::QueueFd(), fd);
    EXPECT_FALSE(Readable(fd));
    DWORD self = vwin::GetCurrentThreadId();
    // Once the join returns the message is queued, so the immediate poll below cannot run ahead of
    // it.
    std::thread([self] { vwin::PostThreadMessage(self, WM_USER, 0, 0); }).join();
    EXPECT_TRUE(Readable(fd));
    vwin::PostThreadMessage(self, WM_USER, 1, 0);
    MSG msg{};
    ASSERT_TRUE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // Two messages were posted and one taken: the descriptor stays readable until the queue is
    // empty, not just once per post.
    EXPECT_TRUE(Readable(fd)) << "one message still waits";
    ASSERT_TRUE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(Readable(fd));
}

TEST(QueueFd, PumpHandlesEverythingAndReportsQuit) {
    int fd = vwin::QueueFd();
    DWORD self = vwin::GetCurrentThreadId();
    vwin::PostThreadMessage(self, WM_USER, 0, 0);
    vwin::PostThreadMessage(self, WM_USER, 0, 0);
    EXPECT_TRUE(vwin::PumpMessages());
    EXPECT_FALSE(Readable(fd));
    vwin::PostQuitMessage(9);
    // A pending quit makes the descriptor readable too, so a foreign loop asleep in poll wakes up
    // and learns of it from PumpMessages.
    EXPECT_TRUE(Readable(fd));
    int code = 0;
    EXPECT_FALSE(vwin::PumpMessages(&code));
    EXPECT_EQ(code, 9);
    EXPECT_FALSE(Readable(fd));
}

} // namespace
