// Many engine threads starting at the same moment: each initialises the engine, allocates
// through the engine's memory procedures and activates an application while the others do the
// same; then each posts an external event to its neighbour and runs its loop until it is
// ended. Every thread must find its own context, and every event must reach its neighbour.
// (The tree built with ThreadSanitizer runs this test: start-up must be free of data races.)
#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sme.h"
#include "vwin/win.h"

namespace {

constexpr int kThreads = 16;
enum { EV_FROM_NEIGHBOUR = 1 };

// One application record per thread over one table: a record runs on one thread only.
SME_APP_T g_apps[kThreads];

// What the threads saw, for the test thread to check once they are done.
struct ThreadResult {
    int initialised = 0;
    bool ownPoolEvent = false; // an event created after start-up came from the thread's own pool
    bool allocated = false;    // the engine's memory procedures were in place
    int activated = 0;
    std::atomic<int> fromNeighbour{-1}; // the index the neighbour sent
};
std::array<ThreadResult, kThreads> g_results;

// Counts the events delivered, so that the test waits for them with a deadline.
struct Deliveries {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
} g_deliveries;

int RecordNeighbour(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    int sender = -1;
    if (pEvent->data2 == sizeof sender) sender = *reinterpret_cast<const int *>(pEvent->data1);
    g_results[pApp - g_apps].fromNeighbour = sender;
    {
        std::lock_guard lock(g_deliveries.mutex);
        ++g_deliveries.count;
    }
    g_deliveries.arrived.notify_all();
    return 0;
}

// clang-format off
SME_BEGIN_STATE_DECLARE(Starter)
    SME_STATE_DECLARE(Starter)
    SME_MAX_STATE(Starter)
SME_END_STATE_DECLARE
SME_BEGIN_STATE_DEF(Starter, Starter)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_FROM_NEIGHBOUR, RecordNeighbour, SME_INTERNAL_TRAN)
SME_END_STATE_DEF
SME_BEGIN_STATE_TREE_DEF(Starter)
    SME_STATE(Starter, Starter, SME_INVALID_STATE, -1)
SME_END_STATE_TREE_DEF
// clang-format on

TEST(ThreadStart, ManyEngineThreadsStartAtOnceAndEachKeepsItsOwnContext) {
    g_deliveries.count = 0;
    for (ThreadResult &result : g_results)
        result.fromNeighbour = -1;
    for (SME_APP_T &app : g_apps)
        app = {"Starter", nullptr, nullptr, nullptr, nullptr, nullptr, Starter_StateTree, SME_INVALID_STATE};
    static SME_ENGINE_CONTEXT_T contexts[kThreads];
    std::barrier start(kThreads);   // every thread calls SmeInitEngine at the same moment
    std::barrier posting(kThreads); // every context has its thread's identifier before anyone posts
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            SME_ENGINE_CONTEXT_T &context = contexts[i];
            ThreadResult &result = g_results[i];
            context.threadId = vwin::GetCurrentThreadId(); // also gives the thread its queue
            start.arrive_and_wait();
            result.initialised = SmeInitEngine(&context);
            void *block = SmeMAllocRelease(32);
            result.allocated = block != nullptr;
            SmeMFreeRelease(block);
            SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_FROM_NEIGHBOUR, 0, 0, 0, nullptr);
            result.ownPoolEvent =
                pEvent >= context.eventPool && pEvent < context.eventPool + SME_EVENT_POOL_SIZE;
            SmeDeleteEvent(pEvent);
            result.activated = SmeActivateApp(&g_apps[i], nullptr);
            posting.arrive_and_wait();
            int sender = i;
            AgtPostExtEvent(EV_FROM_NEIGHBOUR, &sender, sizeof sender, 0, &contexts[(i + 1) % kThreads]);
            SmeRun();
            SmeDeactivateApp(&g_apps[i]);
        });
    }

    {
        std::unique_lock lock(g_deliveries.mutex);
        EXPECT_TRUE(g_deliveries.arrived.wait_for(lock, std::chrono::seconds(30),
                                                  [] { return g_deliveries.count == kThreads; }))
            << g_deliveries.count << " of " << kThreads << " events arrived";
    }
    for (SME_ENGINE_CONTEXT_T &context : contexts)
        EXPECT_EQ(AgtEndAppThread(&context, nullptr), 1);
    for (std::thread &thread : threads)
        thread.join();

    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        const ThreadResult &result = g_results[i];
        EXPECT_EQ(result.initialised, 1);
        EXPECT_TRUE(result.allocated);
        EXPECT_TRUE(result.ownPoolEvent);
        EXPECT_EQ(result.activated, 1);
        EXPECT_EQ(result.fromNeighbour, (i + kThreads - 1) % kThreads);
        EXPECT_EQ(g_apps[i].currentState, SME_INVALID_STATE) << "deactivated when its loop ended";
    }
}

} // namespace
