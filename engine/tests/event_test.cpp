// The event pool and the internal queue.
#include <thread>

#include "engine_fixture.h"
#include "rich_machine.h"

namespace {

// Checks how events are taken from the context's fixed pool, given back, linked into the internal
// queue and marked as consumed. Most tests use the EngineTest fixture, which binds a fresh
// context_ to the test's thread, so they can compare event pointers with that context's pool slots
// and read its search position and queue ends directly. The last test needs the opposite, a thread
// with no context. Slot numbers come from pointer subtraction, which holds only for an event from
// the pool of the context passed in.
int SlotOf(const SME_ENGINE_CONTEXT_T &context, const SME_EVENT_T *pEvent) {
    return static_cast<int>(pEvent - context.eventPool);
}

TEST_F(EngineTest, CreationFillsEveryField) {
    int data = 0;
    SME_EVENT_T *pInt = SmeCreateIntEvent(5, 7, 9, 2, SME_APP(Rich));
    // The address goes into data1 and the size into data2, so the caller's buffer must outlive the
    // event.
    SME_EVENT_T *pPtr = SmeCreatePtrEvent(6, &data, sizeof data, 1, nullptr);
    ASSERT_NE(pInt, nullptr);
    ASSERT_NE(pPtr, nullptr);
    EXPECT_EQ(pInt->eventId, 5);
    EXPECT_EQ(pInt->data1, 7u);
    EXPECT_EQ(pInt->data2, 9u);
    EXPECT_EQ(pInt->broadcast, 2);
    EXPECT_EQ(pInt->destApp, SME_APP(Rich));
    EXPECT_EQ(pInt->dataFormat, SME_EVENT_DATA_FORMAT_INT);
    EXPECT_EQ(pInt->origin, 0);
    EXPECT_EQ(pInt->consumed, 0);
    EXPECT_EQ(pInt->extTag, 0);
    EXPECT_EQ(pInt->next, nullptr);
    EXPECT_EQ(pPtr->data1, reinterpret_cast<uintptr_t>(&data)); // not copied
    EXPECT_EQ(pPtr->data2, sizeof data);
    EXPECT_EQ(pPtr->dataFormat, SME_EVENT_DATA_FORMAT_PTR);
}

// Eight creations move the search position from 0 through 7 and round to 0. With slot 5 then
// freed, the next search starts at 0 and has to pass five used slots to reach it.
TEST_F(EngineTest, PoolHoldsEightEventsAndReusesAFreedSlot) {
    SME_EVENT_T *events[8];
    for (auto &pEvent : events)
        ASSERT_NE(pEvent = SmeCreateIntEvent(1, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(SmeCreateIntEvent(1, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(SmeCreatePtrEvent(1, nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(context_.nextPoolSlot, 0); // back where the full search started

    EXPECT_EQ(SmeDeleteEvent(events[5]), 1);
    EXPECT_EQ(SmeCreateIntEvent(2, 0, 0, 0, nullptr), events[5]);
}

// Slots 0, 1 and 2 are taken and 0 is freed, but the search goes on from where it stopped, so slot
// 3 is next. A search for the lowest free slot would give 0.
TEST_F(EngineTest, SlotsAreReusedInRotation) {
    SME_EVENT_T *first = SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    SmeDeleteEvent(first);
    EXPECT_EQ(SlotOf(context_, SmeCreateIntEvent(1, 0, 0, 0, nullptr)), 3);
}

// A slot holding this identifier counts as free, so an event created with it could not be told
// from an empty slot. The refusal must also leave the search position alone.
TEST_F(EngineTest, CreationRefusesTheInvalidIdentifier) {
    EXPECT_EQ(SmeCreateIntEvent(SME_EVENT_INVALID, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(SmeCreatePtrEvent(SME_EVENT_INVALID, nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(context_.nextPoolSlot, 0);
}

TEST_F(EngineTest, NullArgumentsAreRefused) {
    EXPECT_EQ(SmeDeleteEvent(nullptr), 0);
    EXPECT_EQ(SmePostEvent(nullptr), 0);
    SmeConsumeEvent(nullptr); // ignored
}

// The queue links the events through their own next fields, so posting takes no further pool slot.
TEST_F(EngineTest, QueueIsFirstInFirstOut) {
    SME_EVENT_T *a = SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    SME_EVENT_T *b = SmeCreateIntEvent(2, 0, 0, 0, nullptr);
    SME_EVENT_T *c = SmeCreateIntEvent(3, 0, 0, 0, nullptr);
    for (SME_EVENT_T *pEvent : {a, b, c})
        ASSERT_EQ(SmePostEvent(pEvent), 1);
    EXPECT_EQ(context_.queueHead, a);
    EXPECT_EQ(context_.queueTail, c);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, nullptr);
}

TEST_F(EngineTest, ConsumeMarksTheEventOnly) {
    ActivateQuietly(SME_APP(Rich));
    // The state is written directly, not reached by a transition, so the three calls counted below
    // come from the dispatch alone.
    SME_APP(Rich)->currentState = C;
    SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_SELF, 0, 0, 0, SME_APP(Rich));
    SmeConsumeEvent(pEvent);
    EXPECT_EQ(pEvent->consumed, 1);
    EXPECT_EQ(SmeDispatchEvent(pEvent, SME_APP(Rich)), 1); // a single destination still handles it
    EXPECT_EQ(Calls().size(), 3u);
}

// The binding is per thread and earlier tests may have bound a context to the main thread, so the
// checks run on a new one.
TEST(EngineWithoutContext, EveryCallFailsQuietly) {
    // A thread that never initialised the engine.
    std::thread([] {
        EXPECT_EQ(SmeCreateIntEvent(1, 0, 0, 0, nullptr), nullptr);
        EXPECT_EQ(SmeCreatePtrEvent(1, nullptr, 0, 0, nullptr), nullptr);
        SME_EVENT_T event{};
        EXPECT_EQ(SmePostEvent(&event), 0);
        EXPECT_EQ(SmeActivateApp(SME_APP(Rich), nullptr), 0);
        EXPECT_EQ(SmeDeactivateApp(SME_APP(Rich)), 0);
        EXPECT_EQ(SmeSetFocus(SME_APP(Rich)), 0);
        EXPECT_EQ(SmeDispatchEvent(&event, SME_APP(Rich)), 0);
        EXPECT_EQ(SmeSetOnEventComeHook(nullptr), nullptr);
        EXPECT_EQ(SmeSetOnEventHandleHook(nullptr), nullptr);
        SmeSetExtEventOprProc(nullptr, nullptr, nullptr);
        // With no context the loop must return at once; if it waited, the join below would never
        // finish.
        SmeRun();
        EXPECT_EQ(SmeInitEngine(nullptr), 0);
        EXPECT_EQ(SmeCreateIntEvent(1, 0, 0, 0, nullptr), nullptr); // still nothing bound
    }).join();
}

} // namespace
