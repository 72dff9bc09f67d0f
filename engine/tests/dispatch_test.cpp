// Dispatch through the state hierarchy: every transition shape as a recorded call order.
#include <vector>

#include "engine_fixture.h"
#include "rich_machine.h"

namespace {

using Lines = std::vector<std::string>;

struct DispatchCase {
    const char *name;
    SME_STATE_T start;
    int eventId;
    int expectedResult;
    Lines expectedCalls;
    SME_STATE_T expectedState;
};

// Each line reads function(currentState while it ran, event id).
const DispatchCase kCases[] = {
    {"InternalTransitionRunsOnlyTheAction", C, EV_INTERNAL, 1, {"act(3,10)"}, C},
    {"TransitionToSelfExitsAndReenters", C, EV_SELF, 1, {"exit_C(3,11)", "act(3,11)", "entry_C(3,11)"}, C},
    {"TransitionToSelfDescendsIntoDefaults", E, EV_SELF_DEFAULT, 1,
     {"exit_E(5,12)", "act(5,12)", "entry_E(5,12)", "entry_F(6,12)", "entry_G(7,12)"}, G},
    {"ChildToParentLeavesAndReentersParent", B, EV_TO_PARENT, 1,
     {"exit_B(2,13)", "exit_A(1,13)", "act(1,13)", "entry_A(1,13)", "entry_B(2,13)"}, B},
    {"ParentToChildLeavesAndReentersParent", A, EV_TO_CHILD, 1,
     {"exit_A(1,14)", "act(1,14)", "entry_A(1,14)", "entry_B(2,14)"}, B},
    {"SiblingLeavesOnlyTheLeaf", C, EV_SIBLING, 1, {"exit_C(3,15)", "act(3,15)", "entry_D(4,15)"}, D},
    {"ToAnotherTopLevelState", B, EV_TO_TOP, 1,
     {"exit_B(2,16)", "exit_A(1,16)", "act(1,16)"}, H},
    {"ToRootExitsEverythingAndTakesTheRootDefaults", D, EV_TO_ROOT, 1,
     {"exit_D(4,17)", "exit_B(2,17)", "exit_A(1,17)", "act(1,17)", "entry_A(1,17)", "entry_B(2,17)"}, B},
    {"HandlerOfAnAncestorExitsFromTheLeaf", C, EV_FROM_ANCESTOR, 1,
     {"exit_C(3,18)", "exit_B(2,18)", "exit_A(1,18)", "act(1,18)"}, H},
    {"FromTheRootTheActionRunsInTheRoot", Rich, EV_FROM_ROOT, 1,
     {"act(0,19)", "entry_E(5,19)", "entry_F(6,19)", "entry_G(7,19)"}, G},
    {"RootHandlerFoundFromADeepLeaf", G, EV_FROM_ROOT, 1,
     {"exit_G(7,19)", "act(7,19)", "entry_G(7,19)"}, G},
    {"OnlyTheFirstOfTwoHandlersIsUsed", C, EV_DUPLICATE, 1, {"act_first(3,20)"}, C},
    {"UnhandledEventCallsNothing", C, EV_UNHANDLED, 0, {}, C},
    {"NullActionIsSkipped", C, EV_NULL_ACTION, 1, {"exit_C(3,22)", "entry_D(4,22)"}, D},
    {"StateWithoutHandlersDefersToItsParent", F, EV_SELF_DEFAULT, 1,
     {"exit_F(6,12)", "exit_E(5,12)", "act(5,12)", "entry_E(5,12)", "entry_F(6,12)", "entry_G(7,12)"}, G},
};

class Dispatch : public EngineTest, public ::testing::WithParamInterface<DispatchCase> {};

struct HandleHookCall {
    int calls = 0;
    int origin = -1;
    SME_STATE_T newState = -2;
} g_handleHook;

void RecordHandleHook(int origin, SME_EVENT_T *, SME_APP_T *, SME_STATE_T newState) {
    ++g_handleHook.calls;
    g_handleHook.origin = origin;
    g_handleHook.newState = newState;
}

TEST_P(Dispatch, CallsInUmlOrder) {
    const DispatchCase &c = GetParam();
    ActivateQuietly(SME_APP(Rich));
    SME_APP(Rich)->currentState = c.start;
    g_handleHook = {};
    SmeSetOnEventHandleHook(RecordHandleHook);

    SME_EVENT_T *pEvent = SmeCreateIntEvent(c.eventId, 0, 0, 0, nullptr);
    ASSERT_NE(pEvent, nullptr);
    EXPECT_EQ(SmeDispatchEvent(pEvent, SME_APP(Rich)), c.expectedResult);
    EXPECT_EQ(Calls(), c.expectedCalls);
    EXPECT_EQ(SME_APP(Rich)->currentState, c.expectedState);
    // The hook runs after every handled event, with the state the application ended in.
    EXPECT_EQ(g_handleHook.calls, c.expectedResult);
    if (c.expectedResult) {
        EXPECT_EQ(g_handleHook.newState, c.expectedState);
    }
    // Dispatch neither deletes the event nor touches the queue.
    EXPECT_EQ(pEvent->eventId, c.eventId);
    EXPECT_EQ(context_.queueHead, nullptr);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, Dispatch, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EngineTest, DispatchRefusesMissingArgumentsAndInactiveApplications) {
    SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, nullptr);
    EXPECT_EQ(SmeDispatchEvent(nullptr, SME_APP(Rich)), 0);
    EXPECT_EQ(SmeDispatchEvent(pEvent, nullptr), 0);
    EXPECT_EQ(SmeDispatchEvent(pEvent, SME_APP(Rich)), 0); // never activated
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EngineTest, HandleHookSeesTheEventOrigin) {
    ActivateQuietly(SME_APP(Rich));
    SME_APP(Rich)->currentState = C;
    g_handleHook = {};
    SmeSetOnEventHandleHook(RecordHandleHook);
    SME_EVENT_T *pEvent = SmeCreateIntEvent(EV_INTERNAL, 0, 0, 0, nullptr);
    pEvent->origin = SME_EVENT_ORIGIN_EXTERNAL;
    SmeDispatchEvent(pEvent, SME_APP(Rich));
    EXPECT_EQ(g_handleHook.origin, SME_EVENT_ORIGIN_EXTERNAL);
}

} // namespace
