// The default external-event procedures on one thread: events posted to the thread itself are
// taken by SmeRun, the quit message ends it; and what the posting calls refuse.
#include <climits>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "probe_machine.h"
#include "vwin/win.h"

namespace {

using Lines = std::vector<std::string>;

// Drives external events from posting to handling on a single thread. AgtPostExtEvent puts a
// message in the thread's own queue, SmeRun takes it and hands it to the probe applications as an
// event, and the quit message sent by AgtEndAppThread ends the loop and calls RecordExit. Since
// SmeRun occupies the only thread, a test must post everything, the quit included, before it
// starts the loop. The probe log and the exit globals outlive a test, so SetUp resets them.
unsigned long g_exitCode = 999;
int g_exitCalls = 0;
// The globals start at 999 and 0, so an exit code of 0 shows that the procedure ran and was not
// merely left at its default.
void RecordExit(unsigned long *exitCode) {
    g_exitCode = *exitCode;
    ++g_exitCalls;
}

class ExtEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SmeInitEngine(&context_), 1);
        // Posting finds the target thread through this field, and a context that has none is
        // refused, so it must be set before a test posts.
        context_.threadId = vwin::GetCurrentThreadId();
        ActivateProbes();
        TheProbeLog()->Clear();
        g_exitCode = 999;
        g_exitCalls = 0;
    }
    void TearDown() override { DeactivateProbes(); }
    // Runs the loop until the quit message that ends it is taken.
    void RunUntilQuit() {
        // The quit is posted after the test's own events, so the loop handles those before it
        // ends.
        ASSERT_EQ(AgtEndAppThread(&context_, RecordExit), 1);
        SmeRun();
    }
    // A slot is free exactly when its eventId is SME_EVENT_INVALID.
    int FreeSlots() const {
        int free = 0;
        for (const SME_EVENT_T &slot : context_.eventPool)
            free += slot.eventId == SME_EVENT_INVALID;
        return free;
    }
    SME_ENGINE_CONTEXT_T context_{};
};

TEST_F(ExtEvents, ThreadInitialisationInstallsTheDefaults) {
    EXPECT_NE(context_.getExtEvent, nullptr);
    EXPECT_NE(context_.delExtEvent, nullptr);
    EXPECT_EQ(context_.postThreadExtEvent, &AgtPostExtEvent);
}

TEST_F(ExtEvents, APostedEventArrivesAsABroadcastPointerEventWithItsDataAndTag) {
    uint8_t data[3] = {1, 2, 3};
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, data, 3, 5, &context_), 1);
    data[0] = 99; // the data was copied
    // A null pointer is accepted with size 0, and the tag is passed on unchanged even when
    // negative.
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, nullptr, 0, -1, &context_), 1);
    RunUntilQuit();
    EXPECT_EQ(TheProbeLog()->Lines(), (Lines{"ProbeA:7 size=3 data=1,2,3 tag=5 origin=1 broadcast=1",
                                             "ProbeB:7 size=3 data=1,2,3 tag=5 origin=1 broadcast=1",
                                             "ProbeA:7 size=0 data= tag=-1 origin=1 broadcast=1",
                                             "ProbeB:7 size=0 data= tag=-1 origin=1 broadcast=1"}));
    EXPECT_EQ(g_exitCalls, 1);
    EXPECT_EQ(g_exitCode, 0u);
    // The loop gives each slot back after handling its event, so none may be missing here.
    EXPECT_EQ(FreeSlots(), SME_EVENT_POOL_SIZE);
}

TEST_F(ExtEvents, AZeroSizeEventPointsJustPastItsBlockHeader) {
    static uintptr_t seen = 0;
    // The hook is a lambda without captures, so it can reach the result only through a static
    // variable.
    SmeSetOnEventComeHook([](int, SME_EVENT_T *pEvent) { seen = pEvent->data1; });
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, nullptr, 0, 0, &context_), 1);
    MSG msg;
    // PM_NOREMOVE leaves the message queued, so the loop below still receives it.
    ASSERT_TRUE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(SME_EXT_EVENT_MSG));
    EXPECT_EQ(msg.lParam, 12);
    RunUntilQuit();
    // wParam holds the block's address, and the data starts 12 bytes further on even when there is
    // none, so data1 is not null.
    EXPECT_EQ(seen, msg.wParam + 12);
}

TEST_F(ExtEvents, SmePostExtThreadEventGoesThroughTheDefaultPoster) {
    int32_t value = 0x01020304;
    ASSERT_EQ(SmePostExtThreadEvent(EV_CONSUME, &value, 4, 0, &context_), 1);
    RunUntilQuit();
    // The bytes appear as 4,3,2,1 because a little-endian machine stores the lowest byte of
    // 0x01020304 first.
    EXPECT_EQ(TheProbeLog()->Lines(), (Lines{"ProbeA:11 size=4 data=4,3,2,1 tag=0 origin=1 broadcast=1"}))
        << "consumed by ProbeA, so ProbeB never sees it";
}

// Both external events are queued before the loop starts. Handling event 8 posts the internal
// events 9 and 10, and these must run before the waiting external event 11.
TEST_F(ExtEvents, InternalEventsAHandlerPostsComeBeforeTheNextExternalOne) {
    ASSERT_EQ(AgtPostExtEvent(EV_POST_TWO, nullptr, 0, 0, &context_), 1);
    ASSERT_EQ(AgtPostExtEvent(EV_CONSUME, nullptr, 0, 0, &context_), 1);
    RunUntilQuit();
    EXPECT_EQ(
        TheProbeLog()->Lines(),
        (Lines{"ProbeA:8 size=0 data= tag=0 origin=1 broadcast=1", "ProbeA:9 tag=0 origin=0 broadcast=0",
               "ProbeA:10 tag=0 origin=0 broadcast=0", "ProbeA:11 size=0 data= tag=0 origin=1 broadcast=1"}));
}

TEST_F(ExtEvents, OtherMessagesAreDispatchedWhileTheLoopWaits) {
    static int seen = 0;
    WNDCLASS cls{0,
                 [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
                     if (message == WM_USER) ++seen;
                     return 0;
                 },
                 "ExtEventsWindow"};
    vwin::RegisterClass(&cls);
    HWND h = vwin::CreateWindow("ExtEventsWindow");
    ASSERT_TRUE(vwin::PostMessage(h, WM_USER, 0, 0));
    // A thread message has no window procedure to go to; the loop must pass over it and carry on
    // to the event posted next.
    ASSERT_TRUE(vwin::PostThreadMessage(context_.threadId, WM_USER + 1, 0, 0)); // no window: dropped
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, nullptr, 0, 0, &context_), 1);
    RunUntilQuit();
    EXPECT_EQ(seen, 1);
    // One broadcast event gives two lines, one from each probe.
    EXPECT_EQ(TheProbeLog()->Lines().size(), 2u);
    vwin::DestroyWindow(h);
}

TEST_F(ExtEvents, AQuitWithoutExitProcedureJustEndsTheLoop) {
    // This quit message brings no exit procedure with it, so the loop has nothing to call.
    vwin::PostQuitMessage(4);
    SmeRun();
    EXPECT_EQ(g_exitCalls, 0);
}

// With all slots taken, the loop cannot make an event for the message and returns without a quit.
// RunUntilQuit is not used, as its quit message would stay in the queue.
TEST_F(ExtEvents, AnEventThatFindsThePoolFullEndsTheLoopAndIsReleased) {
    for (int i = 0; i < SME_EVENT_POOL_SIZE; ++i)
        ASSERT_NE(SmeCreateIntEvent(EV_RECORD, 0, 0, 0, nullptr), nullptr);
    ASSERT_EQ(AgtPostExtEvent(EV_RECORD, nullptr, 16, 0, &context_), 1);
    SmeRun(); // returns at the event; the sanitizer's leak check sees its block released
    EXPECT_TRUE(TheProbeLog()->Lines().empty());
    EXPECT_EQ(g_exitCalls, 0);
    // The pointers from the creation loop were not kept, so the events are deleted through their
    // slots.
    for (SME_EVENT_T &slot : context_.eventPool)
        SmeDeleteEvent(&slot);
}

TEST_F(ExtEvents, PostingRefusals) {
    SME_ENGINE_CONTEXT_T noThread{};
    SME_ENGINE_CONTEXT_T endedThread{};
    // The thread is joined before the cases run, so its identifier belongs to a thread that has
    // surely ended.
    std::thread([&] { endedThread.threadId = vwin::GetCurrentThreadId(); }).join();
    uint8_t byte = 0;
    struct Case {
        const char *name;
        int dataSize;
        SME_ENGINE_CONTEXT_T *context;
    } cases[] = {
        {"no context", 1, nullptr},
        {"context without thread", 1, &noThread},
        {"thread has ended", 1, &endedThread},
        {"negative size", -1, &context_},
        {"size that overflows the block", INT_MAX - 4, &context_},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AgtPostExtEvent(EV_RECORD, &byte, c.dataSize, 0, c.context), 0) << c.name;
    }
    EXPECT_EQ(AgtEndAppThread(nullptr, RecordExit), 0);
    EXPECT_EQ(AgtEndAppThread(&noThread, RecordExit), 0);
    EXPECT_EQ(AgtEndAppThread(&endedThread, RecordExit), 0);
    MSG msg;
    // The two bad sizes were aimed at this thread's own context, so a message posted in spite of
    // the refusal would show up in this queue.
    EXPECT_FALSE(vwin::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "nothing was posted here";
}

TEST_F(ExtEvents, ServiceCallsNeedAServiceWindowAndBlocksCanBeReleased) {
    // No AgtStartAppThread in this process: there is no service window.
    char data[2] = {1, 2};
    EXPECT_EQ(AgtPostServiceCall(1, data, 2), 0);
    // The sending call must also return 0 at once, not wait for a window that does not exist.
    EXPECT_EQ(AgtSendServiceCall(1, data, 2), 0);
    EXPECT_EQ(AgtEndServiceCall(nullptr), 0);
    EXPECT_EQ(AgtFreeAppDll(), 0);
}

} // namespace
