// Event creation, posting, dispatch, delivery and a run-loop cycle allocate nothing: every
// allocation in the process is counted while they run.
#include "engine_fixture.h"
#include "rich_machine.h"
#include "vtesting/allocation_counter.h"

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
    const uint64_t before = vtesting::AllocationCount();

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
    const uint64_t allocations = vtesting::AllocationCount() - before;
    TheTrace().recording = true;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(SME_APP(Rich)->currentState, D); // the last external event did run
}

} // namespace
