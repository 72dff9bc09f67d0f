// Event creation, posting, dispatch, delivery and a run-loop cycle allocate nothing: every
// allocation in the process is counted while they run.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine_fixture.h"
#include "rich_machine.h"

extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);

namespace {
std::atomic<long> g_allocations{0};
}

extern "C" void *malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t n, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

int g_remaining = 0;
SME_EVENT_T *CountdownGet() {
    if (g_remaining == 0) return nullptr;
    --g_remaining;
    return SmeCreateIntEvent(g_remaining % 2 ? EV_POST_TWO : EV_SIBLING, 0, 0, 1, nullptr);
}
void NoRelease(SME_EVENT_T *) {}

TEST_F(EngineTest, NothingAllocatesOnTheEventPath) {
    ActivateQuietly(SME_APP(Rich));
    SmeSetExtEventOprProc(CountdownGet, NoRelease, nullptr);
    TheTrace().recording = false; // the recorder's strings would count
    const long before = g_allocations.load();

    for (int round = 0; round < 100; ++round) {
        SME_APP(Rich)->currentState = C;
        SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_SIBLING, 1, 2, 0, nullptr);
        SmeDispatchEvent(pEvent, SME_APP(Rich));
        SmeDeleteEvent(pEvent);
        SME_APP(Rich)->currentState = C;
        SmePostEvent(SmeCreatePtrEvent(EV_INTERNAL, &round, sizeof round, 0, SME_APP(Rich)));
        SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 1, nullptr));
        g_remaining = 2;
        SmeRun();
    }
    const long allocations = g_allocations.load() - before;
    TheTrace().recording = true;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(SME_APP(Rich)->currentState, D); // the last external event did run
}

} // namespace
