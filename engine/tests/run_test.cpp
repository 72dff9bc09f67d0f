// The run loop, its external-event procedures and hooks, and delivery of queued events.
#include <deque>

#include "engine_fixture.h"
#include "rich_machine.h"

namespace {

using Lines = std::vector<std::string>;

// A scripted source of external events: each call hands out the next identifier as a pool
// event, or ends the loop.
struct Script {
    std::deque<int> ids;
    Lines *log = nullptr;
} g_script;

// Logs "get" even when the script is empty, which is why the expected traces of a completed run
// end with it. The null result is what ends SmeRun.
SME_EVENT_T *ScriptedGet() {
    TheTrace().lines.push_back("get");
    if (g_script.ids.empty()) return nullptr;
    int id = g_script.ids.front();
    g_script.ids.pop_front();
    return SmeCreateIntEvent(id, 0, 0, 0, nullptr);
}

// Logs without freeing. The tests still find the slot free afterwards, so with a delete procedure
// installed the engine returns it to the pool itself.
void ScriptedDelete(SME_EVENT_T *pEvent) {
    TheTrace().lines.push_back("del(" + std::to_string(pEvent->eventId) + ")");
}

// Origin is 1 for an event fetched from outside and 0 for one posted internally.
void RecordCome(int origin, SME_EVENT_T *pEvent) {
    TheTrace().lines.push_back("come(" + std::to_string(origin) + "," + std::to_string(pEvent->eventId) +
                               ")");
}

class RunLoop : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_script = {};
        SmeSetExtEventOprProc(ScriptedGet, ScriptedDelete, nullptr);
        ActivateQuietly(SME_APP(Rich));
        // Activation ends in B, the default child of A. No transition from another state leads to
        // C, so it is set directly, without running its entry function.
        SME_APP(Rich)->currentState = C;
    }
    // Counts the slots marked invalid; anything below the pool size after a run is an event that
    // was not given back.
    int FreeSlots() const {
        int free = 0;
        for (const SME_EVENT_T &slot : context_.eventPool)
            free += slot.eventId == SME_EVENT_INVALID;
        return free;
    }
};

// The first fetch comes after both posted events. They name no destination and reach Rich as the
// focused application.
TEST_F(RunLoop, InternalEventsPostedBeforeRunComeFirstInOrder) {
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, nullptr));
    SmePostEvent(SmeCreateIntEvent(EV_DUPLICATE, 0, 0, 0, nullptr));
    g_script.ids = {EV_SELF};
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"act(3,10)", "act_first(3,20)", "get", "exit_C(3,11)", "act(3,11)",
                              "entry_C(3,11)", "del(11)", "get"}));
    EXPECT_EQ(FreeSlots(), SME_EVENT_POOL_SIZE);
}

// EV_POST_TWO is 23 and handled by the root. The two events it posts arrive with origin 0, and
// both are finished before del(23), so the external event stays alive until the internal queue is
// empty.
TEST_F(RunLoop, EventsPostedByAHandlerAreDeliveredBeforeTheNextFetch) {
    SmeSetOnEventComeHook(RecordCome);
    g_script.ids = {EV_POST_TWO, EV_INTERNAL};
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"get", "come(1,23)", "act_post_two(3,23)", "come(0,10)", "act(3,10)",
                              "come(0,11)", "exit_C(3,11)", "act(3,11)", "entry_C(3,11)", "del(23)", "get",
                              "come(1,10)", "act(3,10)", "del(10)", "get"}));
    EXPECT_EQ(FreeSlots(), SME_EVENT_POOL_SIZE);
}

// The handle hook runs after the action and before the event is deleted.
TEST_F(RunLoop, ExternalEventIsMarkedExternal) {
    SME_ON_EVENT_HANDLE_HOOK_T hook = [](int origin, SME_EVENT_T *, SME_APP_T *, SME_STATE_T) {
        TheTrace().lines.push_back("handled(" + std::to_string(origin) + ")");
    };
    SmeSetOnEventHandleHook(hook);
    g_script.ids = {EV_INTERNAL};
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"get", "act(3,10)", "handled(1)", "del(10)", "get"}));
}

TEST_F(RunLoop, WithoutADeleteProcedureTheExternalEventIsLeftToItsSource) {
    SmeSetExtEventOprProc(ScriptedGet, nullptr, nullptr);
    g_script.ids = {EV_INTERNAL};
    SmeRun();
    // The one scripted event still holds its slot.
    EXPECT_EQ(FreeSlots(), SME_EVENT_POOL_SIZE - 1);
}

// Even the event already posted stays undelivered, and the missing "get" shows that the loop never
// started.
TEST_F(RunLoop, ReturnsAtOnceWithoutAGetProcedure) {
    SmeSetExtEventOprProc(nullptr, ScriptedDelete, nullptr);
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, nullptr));
    SmeRun();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(RunLoop, HookSettersReturnThePreviousHook) {
    EXPECT_EQ(SmeSetOnEventComeHook(RecordCome), nullptr);
    EXPECT_EQ(SmeSetOnEventComeHook(nullptr), &RecordCome);
    SME_ON_EVENT_HANDLE_HOOK_T handle = [](int, SME_EVENT_T *, SME_APP_T *, SME_STATE_T) {};
    EXPECT_EQ(SmeSetOnEventHandleHook(handle), nullptr);
    EXPECT_EQ(SmeSetOnEventHandleHook(nullptr), handle);
}

// Delivery rule, seen through SmeRun's internal events.
TEST_F(RunLoop, EventWithInactiveDestinationIsDropped) {
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, SME_APP(Rich)));
    SmeDeactivateApp(SME_APP(Rich));
    // Removes the exit calls made by the deactivation, leaving the run's own trace. The dropped
    // event must still give its slot back.
    TheTrace().Clear();
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"get"}));
    EXPECT_EQ(FreeSlots(), SME_EVENT_POOL_SIZE);
}

// The event of the first run vanishes without a call or a later delivery: the trace has a single
// act, from the second run.
TEST_F(RunLoop, EventWithoutDestinationGoesToTheFocus) {
    context_.focusApp = nullptr;
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, nullptr)); // nobody focused: nothing
    SmeRun();
    context_.focusApp = SME_APP(Rich);
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, nullptr));
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"get", "act(3,10)", "get"}));
}

// Traced before consuming, so a broadcast that ends here still leaves a line.
int posted_consumes(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    TheTrace().Record("consumes", pApp, pEvent);
    SmeConsumeEvent(pEvent);
    return 0;
}

} // namespace

// Two flat applications for broadcasts; the second one consumes what it handles.
// clang-format off
SME_BEGIN_STATE_DECLARE(Listener)
    SME_STATE_DECLARE(Listener)
    SME_MAX_STATE(Listener)
SME_END_STATE_DECLARE
SME_BEGIN_STATE_DEF(Listener, Listener)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_INTERNAL, posted_consumes, SME_INTERNAL_TRAN)
SME_END_STATE_DEF
SME_BEGIN_STATE_TREE_DEF(Listener)
    SME_STATE(Listener, Listener, SME_INVALID_STATE, -1)
SME_END_STATE_TREE_DEF
SME_APPLICATION_DEF(Listener, "Listener")
// clang-format on

namespace {

// The fourth argument of 1 makes the event a broadcast. Rich must handle the first one for the
// second to prove anything: it handles EV_INTERNAL too, so its absence from the trace is due to
// Listener consuming the event.
TEST_F(RunLoop, BroadcastStopsAtTheFirstConsumer) {
    SmePostEvent(SmeCreateIntEvent(EV_SELF, 0, 0, 1, nullptr)); // Rich alone handles it
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"exit_C(3,11)", "act(3,11)", "entry_C(3,11)", "get"}));
    TheTrace().Clear();

    ActivateQuietly(SME_APP(Listener)); // now first on the active list
    SmePostEvent(SmeCreateIntEvent(EV_INTERNAL, 0, 0, 1, nullptr));
    SmeRun();
    EXPECT_EQ(Calls(), (Lines{"consumes(0,10)", "get"})); // Rich never sees it
}

// A null context and one without a procedure both give 0. The arguments 1, 20 and 300 occupy
// different digits, so the sum 321 shows that each reached its own parameter.
TEST_F(EngineTest, PostingToAnotherContextUsesItsProcedure) {
    SME_ENGINE_CONTEXT_T other{};
    EXPECT_EQ(SmePostExtThreadEvent(1, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(SmePostExtThreadEvent(1, nullptr, 0, 0, &other), 0); // no posting procedure
    other.postThreadExtEvent = [](int eventId, void *, int dataSize, int tag, SME_ENGINE_CONTEXT_T *) {
        return eventId + dataSize + tag;
    };
    EXPECT_EQ(SmePostExtThreadEvent(1, nullptr, 20, 300, &other), 321);
}

} // namespace
