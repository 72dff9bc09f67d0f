// Activation, deactivation and the focus.
#include "engine_fixture.h"
#include "rich_machine.h"

namespace {

// A second, flat application that records focus events and posts during activation.
enum { EV_PING = 40 };
// Flat and Poster share the exit, focus and ping functions, and each has one state, numbered 0. A
// recorded line therefore names the function but not the application, and a test has to tell the
// two apart by order and by who holds the focus.
TRACED_FN(flat_entry)
TRACED_FN(flat_exit)
TRACED_FN(flat_focus_lost)
TRACED_FN(flat_focus_gained)
TRACED_FN(flat_ping)
int flat_entry_posting(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    TheTrace().Record("flat_entry_posting", pApp, pEvent);
    // With no destination given, the receiver is settled at delivery by the focus, not here by the
    // poster.
    SmePostEvent(SmeCreateIntEvent(EV_PING, 0, 0, 0, nullptr));
    return 0;
}

} // namespace

// clang-format off
SME_BEGIN_STATE_DECLARE(Flat)
    SME_STATE_DECLARE(Flat)
    SME_MAX_STATE(Flat)
SME_END_STATE_DECLARE
SME_BEGIN_STATE_DEF(Flat, Flat)
    SME_STATE_ENTRY_FUNC(flat_entry)
    SME_STATE_EXIT_FUNC(flat_exit)
    SME_ON_EVENT(SME_EVENT_FOCUS_LOST, flat_focus_lost, SME_INTERNAL_TRAN)
    SME_ON_EVENT(SME_EVENT_FOCUS_GAINED, flat_focus_gained, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_PING, flat_ping, SME_INTERNAL_TRAN)
SME_END_STATE_DEF
SME_BEGIN_STATE_TREE_DEF(Flat)
    SME_STATE(Flat, Flat, SME_INVALID_STATE, -1)
SME_END_STATE_TREE_DEF
SME_APPLICATION_DEF(Flat, "Flat")

// The same shape, a second record, with an entry function that posts.
SME_BEGIN_STATE_DECLARE(Poster)
    SME_STATE_DECLARE(Poster)
    SME_MAX_STATE(Poster)
SME_END_STATE_DECLARE
SME_BEGIN_STATE_DEF(Poster, Poster)
    SME_STATE_ENTRY_FUNC(flat_entry_posting)
    SME_STATE_EXIT_FUNC(flat_exit)
    SME_ON_EVENT(SME_EVENT_FOCUS_LOST, flat_focus_lost, SME_INTERNAL_TRAN)
    SME_ON_EVENT(SME_EVENT_FOCUS_GAINED, flat_focus_gained, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_PING, flat_ping, SME_INTERNAL_TRAN)
SME_END_STATE_DEF
SME_BEGIN_STATE_TREE_DEF(Poster)
    SME_STATE(Poster, Poster, SME_INVALID_STATE, -1)
SME_END_STATE_TREE_DEF
SME_APPLICATION_DEF(Poster, "Poster")
// clang-format on

namespace {

using Lines = std::vector<std::string>;

// Each entry function runs with currentState already set to the state being entered, so the
// numbers climb 0, 1, 2 down the default chain. The dash in each line stands for a null event
// pointer: activation passes none.
TEST_F(EngineTest, ActivationEntersTheDefaultChainWithoutEvents) {
    SME_APP_T *pApp = SME_APP(Rich);
    EXPECT_EQ(pApp->currentState, SME_INVALID_STATE); // never activated
    EXPECT_EQ(pApp->nextActive, nullptr);
    ASSERT_EQ(SmeActivateApp(pApp, nullptr), 1);
    EXPECT_EQ(Calls(), (Lines{"entry_Rich(0,-)", "entry_A(1,-)", "entry_B(2,-)"}));
    EXPECT_EQ(pApp->currentState, B);
    EXPECT_EQ(context_.activeApps, pApp);
    EXPECT_EQ(context_.focusApp, pApp);
}

// A second activation and a null application both return 0. The empty trace shows that the refused
// call did not run the entry functions again.
TEST_F(EngineTest, ActivatingTwiceIsRefused) {
    ActivateQuietly(SME_APP(Rich));
    EXPECT_EQ(SmeActivateApp(SME_APP(Rich), nullptr), 0);
    EXPECT_EQ(SmeActivateApp(nullptr, nullptr), 0);
    EXPECT_TRUE(Calls().empty());
}

// A newly activated application becomes the head of the list and points through nextActive to the
// former head, here Flat to Rich.
TEST_F(EngineTest, ActiveListIsMostRecentFirst) {
    ActivateQuietly(SME_APP(Rich));
    ActivateQuietly(SME_APP(Flat));
    EXPECT_EQ(context_.activeApps, SME_APP(Flat));
    EXPECT_EQ(SME_APP(Flat)->nextActive, SME_APP(Rich));
}

// No SmeRun is needed here: activation itself delivers what the entry function posted, then moves
// the focus. In the expected lines -2 is the id of the lost event and -3 that of the gained event.
TEST_F(EngineTest, FocusMovesWithLostThenGained) {
    ActivateQuietly(SME_APP(Flat));
    ASSERT_EQ(SmeActivateApp(SME_APP(Poster), nullptr), 1);
    // Poster's entry posts a ping without destination: it reaches Flat, which still has the
    // focus, before Poster takes the focus.
    EXPECT_EQ(Calls(), (Lines{"flat_entry_posting(0,-)", "flat_ping(0,40)", "flat_focus_lost(0,-2)",
                              "flat_focus_gained(0,-3)"}));
    EXPECT_EQ(context_.focusApp, SME_APP(Poster));
}

// Setting the focus to its present holder is not cut short: the application gets lost, then
// gained, as if the focus had moved. A null application is refused with 0.
TEST_F(EngineTest, RefocusingTheFocusedApplicationSendsBothEvents) {
    ActivateQuietly(SME_APP(Flat));
    EXPECT_EQ(SmeSetFocus(SME_APP(Flat)), 1);
    EXPECT_EQ(Calls(), (Lines{"flat_focus_lost(0,-2)", "flat_focus_gained(0,-3)"}));
    EXPECT_EQ(SmeSetFocus(nullptr), 0);
}

// SmeSetFocus does not require an active application. It stores the pointer and returns 1, yet
// Flat, which has no current state, runs none of its handlers.
TEST_F(EngineTest, FocusOnAnInactiveApplicationSendsItNothing) {
    EXPECT_EQ(SmeSetFocus(SME_APP(Flat)), 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(context_.focusApp, SME_APP(Flat));
}

TEST_F(EngineTest, FullPoolKeepsTheFocusWhereItWas) {
    ActivateQuietly(SME_APP(Flat));
    // These events are neither posted nor deleted, so each keeps its slot and none is left for the
    // focus events.
    for (int i = 0; i < SME_EVENT_POOL_SIZE; ++i)
        SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    EXPECT_EQ(SmeSetFocus(SME_APP(Rich)), 0);
    EXPECT_EQ(context_.focusApp, SME_APP(Flat));
    // Activation still succeeds; the focus stays on the previous application.
    EXPECT_EQ(SmeActivateApp(SME_APP(Rich), nullptr), 1);
    // A result of 1 from SmeActivateApp means that the application was entered, not that it holds
    // the focus. A caller that depends on the focus has to check it separately.
    EXPECT_EQ(context_.focusApp, SME_APP(Flat));
    EXPECT_EQ(SME_APP(Rich)->currentState, B);
}

// One slot is left free for a focus change that needs two events, one after the other.
TEST_F(EngineTest, LostEventSlotServesTheGainedEventToo) {
    ActivateQuietly(SME_APP(Flat));
    for (int i = 0; i < SME_EVENT_POOL_SIZE - 1; ++i)
        SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    // The lost event takes the last slot and frees it again, so gained finds it too.
    EXPECT_EQ(SmeSetFocus(SME_APP(Poster)), 1);
    EXPECT_EQ(Calls(), (Lines{"flat_focus_lost(0,-2)"})); // Poster is inactive: no gained call
}

TEST_F(EngineTest, DeactivationExitsUpToTheRoot) {
    ActivateQuietly(SME_APP(Rich));
    // The state is set by hand to start from a deeper leaf than activation reaches; no entry
    // function runs for it. Deactivation then exits 3, 2, 1, 0, and each exit function still sees
    // its own state as the current one.
    SME_APP(Rich)->currentState = C;
    ASSERT_EQ(SmeDeactivateApp(SME_APP(Rich)), 1);
    EXPECT_EQ(Calls(), (Lines{"exit_C(3,-)", "exit_B(2,-)", "exit_A(1,-)", "exit_Rich(0,-)"}));
    EXPECT_EQ(SME_APP(Rich)->currentState, SME_INVALID_STATE);
    EXPECT_EQ(SME_APP(Rich)->nextActive, nullptr);
    EXPECT_EQ(context_.activeApps, nullptr);
    EXPECT_EQ(context_.focusApp, nullptr); // a top-level application leaves no focus behind
    EXPECT_EQ(SmeDeactivateApp(SME_APP(Rich)), 0);
    EXPECT_EQ(SmeActivateApp(SME_APP(Rich), nullptr), 1); // can be activated again
}

// Children have to be deactivated before their parent. The early attempt returns 0 without calling
// an exit function, and the same call succeeds once Poster is gone.
TEST_F(EngineTest, ParentCannotBeDeactivatedBeforeItsChild) {
    ActivateQuietly(SME_APP(Flat));
    ActivateQuietly(SME_APP(Poster), SME_APP(Flat));
    EXPECT_EQ(SME_APP(Poster)->parentApp, SME_APP(Flat));
    EXPECT_EQ(SmeDeactivateApp(SME_APP(Flat)), 0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(SmeDeactivateApp(SME_APP(Poster)), 1);
    EXPECT_EQ(SmeDeactivateApp(SME_APP(Flat)), 1);
}

// The lost and exit lines come from Poster, the gained line from Flat. The focus goes to the
// parent application, whereas a top-level application leaves it null.
TEST_F(EngineTest, DeactivatingAFocusedChildHandsTheFocusToItsParent) {
    ActivateQuietly(SME_APP(Flat));
    ActivateQuietly(SME_APP(Poster), SME_APP(Flat));
    ASSERT_EQ(SmeDeactivateApp(SME_APP(Poster)), 1);
    // The child learns of the loss while still in its state, then exits.
    EXPECT_EQ(Calls(), (Lines{"flat_focus_lost(0,-2)", "flat_focus_gained(0,-3)", "flat_exit(0,-)"}));
    EXPECT_EQ(context_.focusApp, SME_APP(Flat));
    EXPECT_EQ(context_.activeApps, SME_APP(Flat));
}

// Flat was activated first, so it sits behind Rich in the list. Taking it out has to clear Rich's
// nextActive while the head and the focus stay as they are, and no focus events are sent.
TEST_F(EngineTest, DeactivatingAnUnfocusedApplicationLeavesTheFocus) {
    ActivateQuietly(SME_APP(Flat));
    ActivateQuietly(SME_APP(Rich));
    ASSERT_EQ(SmeDeactivateApp(SME_APP(Flat)), 1);
    EXPECT_EQ(Calls(), (Lines{"flat_exit(0,-)"}));
    EXPECT_EQ(context_.focusApp, SME_APP(Rich));
    EXPECT_EQ(context_.activeApps, SME_APP(Rich));
    EXPECT_EQ(SME_APP(Rich)->nextActive, nullptr);
}

TEST_F(EngineTest, SecondInitForgetsApplicationsQueueAndHooks) {
    ActivateQuietly(SME_APP(Flat));
    SmePostEvent(SmeCreateIntEvent(1, 0, 0, 0, nullptr));
    SmeSetOnEventComeHook([](int, SME_EVENT_T *) {});
    // A recognisable value, so that the check after the second init can tell a field left alone
    // from one that was reset.
    context_.threadId = 77;
    ASSERT_EQ(SmeInitEngine(&context_), 1);
    EXPECT_EQ(context_.activeApps, nullptr);
    EXPECT_EQ(context_.focusApp, nullptr);
    EXPECT_EQ(context_.queueHead, nullptr);
    EXPECT_EQ(context_.queueTail, nullptr);
    EXPECT_EQ(context_.onEventCome, nullptr);
    EXPECT_EQ(context_.nextPoolSlot, 0);
    // Every slot has to read as free again, including the one held by the event posted above,
    // which is dropped without being delivered.
    for (const SME_EVENT_T &slot : context_.eventPool)
        EXPECT_EQ(slot.eventId, SME_EVENT_INVALID);
    EXPECT_EQ(context_.threadId, 77u);               // the owner's field is left alone
    // The record is a global that outlives this test, and the engine no longer lists it. Both
    // fields are therefore put back by hand to the values of an application that was never
    // activated.
    SME_APP(Flat)->currentState = SME_INVALID_STATE; // the record itself keeps its state
    SME_APP(Flat)->nextActive = nullptr;
}

} // namespace
