// Nesting limit: a chain of 15 states below the root works; a 16th state can be neither
// entered nor left by a transition. The debug builds report such a table as a fault.
#include "check_failure_capture.h"
#include "engine_fixture.h"

namespace {

// The root handles EV_UP with a transition to S1, so it works from any depth. EV_DOWN leads from
// S1 to S15, and from S16 back to S16 itself.
enum { EV_UP = 1, EV_DOWN };

// The states below the root share these functions, and the root has neither entry nor exit
// function. One state entered or left thus adds exactly one line, which lets the tests count lines
// instead of listing them.
TRACED_FN(deep_exit)
TRACED_FN(deep_entry)
TRACED_FN(deep_act)

} // namespace

// clang-format off
SME_BEGIN_STATE_DECLARE(Deep)
    SME_STATE_DECLARE(Deep)
    SME_STATE_DECLARE(S1) SME_STATE_DECLARE(S2) SME_STATE_DECLARE(S3) SME_STATE_DECLARE(S4)
    SME_STATE_DECLARE(S5) SME_STATE_DECLARE(S6) SME_STATE_DECLARE(S7) SME_STATE_DECLARE(S8)
    SME_STATE_DECLARE(S9) SME_STATE_DECLARE(S10) SME_STATE_DECLARE(S11) SME_STATE_DECLARE(S12)
    SME_STATE_DECLARE(S13) SME_STATE_DECLARE(S14) SME_STATE_DECLARE(S15) SME_STATE_DECLARE(S16)
    SME_MAX_STATE(Deep)
SME_END_STATE_DECLARE

#define PLAIN_STATE(S)                                                                             \
    SME_BEGIN_STATE_DEF(Deep, S)                                                                   \
    SME_STATE_ENTRY_FUNC(deep_entry) SME_STATE_EXIT_FUNC(deep_exit) SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(Deep, Deep)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_UP, deep_act, S1)
SME_END_STATE_DEF
SME_BEGIN_STATE_DEF(Deep, S1)
    SME_STATE_ENTRY_FUNC(deep_entry)
    SME_STATE_EXIT_FUNC(deep_exit)
    SME_ON_EVENT(EV_DOWN, deep_act, S15)
SME_END_STATE_DEF
PLAIN_STATE(S2) PLAIN_STATE(S3) PLAIN_STATE(S4) PLAIN_STATE(S5) PLAIN_STATE(S6) PLAIN_STATE(S7)
PLAIN_STATE(S8) PLAIN_STATE(S9) PLAIN_STATE(S10) PLAIN_STATE(S11) PLAIN_STATE(S12) PLAIN_STATE(S13)
PLAIN_STATE(S14) PLAIN_STATE(S15)
SME_BEGIN_STATE_DEF(Deep, S16)
    SME_STATE_ENTRY_FUNC(deep_entry)
    SME_STATE_EXIT_FUNC(deep_exit)
    SME_ON_EVENT(EV_DOWN, deep_act, S16)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(Deep)
    SME_STATE(Deep, Deep, SME_INVALID_STATE, -1)
    SME_STATE(Deep, S1, 0, -1) SME_STATE(Deep, S2, S1, -1) SME_STATE(Deep, S3, S2, -1)
    SME_STATE(Deep, S4, S3, -1) SME_STATE(Deep, S5, S4, -1) SME_STATE(Deep, S6, S5, -1)
    SME_STATE(Deep, S7, S6, -1) SME_STATE(Deep, S8, S7, -1) SME_STATE(Deep, S9, S8, -1)
    SME_STATE(Deep, S10, S9, -1) SME_STATE(Deep, S11, S10, -1) SME_STATE(Deep, S12, S11, -1)
    SME_STATE(Deep, S13, S12, -1) SME_STATE(Deep, S14, S13, -1) SME_STATE(Deep, S15, S14, -1)
    SME_STATE(Deep, S16, S15, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(Deep, "Deep")
// clang-format on

namespace {

TEST_F(EngineTest, FifteenLevelsCanBeEnteredAndLeft) {
    ActivateQuietly(SME_APP(Deep));
    // The root has no default child, so activation stops there; S1 is set by hand as the starting
    // point.
    SME_APP(Deep)->currentState = S1;
    ASSERT_EQ(SmeDispatchEvent(SmeCreateIntEvent(EV_DOWN, 0, 0, 0, nullptr), SME_APP(Deep)), 1);
    EXPECT_EQ(SME_APP(Deep)->currentState, S15);
    EXPECT_EQ(Calls().size(), 1u + 1u + 15u); // exit S1, action, entry S1..S15
    TheTrace().Clear();

    // The handler is found in the root, but the exits start at the current leaf. All 15 states are
    // left, S1 among them, and S1 is then entered again as the target, which makes 17 lines.
    ASSERT_EQ(SmeDispatchEvent(SmeCreateIntEvent(EV_UP, 0, 0, 0, nullptr), SME_APP(Deep)), 1);
    EXPECT_EQ(SME_APP(Deep)->currentState, S1);
    EXPECT_EQ(Calls().size(), 15u + 1u + 1u); // exit S15..S1, action, entry S1
}

TEST_F(EngineTest, SixteenthLevelCanBeNeitherEnteredNorLeft) {
    ActivateQuietly(SME_APP(Deep));
    // Has to exist before the dispatches below: in a debug build it records the faults they raise,
    // which would otherwise abort the test.
    CheckFailureCapture failures;
    // Set by hand, because no transition can reach S16. From here EV_UP would have to leave 16
    // states, S16 to S1, one more than the limit.
    SME_APP(Deep)->currentState = S16;
    EXPECT_EQ(SmeDispatchEvent(SmeCreateIntEvent(EV_UP, 0, 0, 0, nullptr), SME_APP(Deep)), 0);
    // The limit counts depth below the root, not the length of the move: even a transition from
    // S16 to itself is refused.
    EXPECT_EQ(SmeDispatchEvent(SmeCreateIntEvent(EV_DOWN, 0, 0, 0, nullptr), SME_APP(Deep)), 0);
    EXPECT_EQ(SME_APP(Deep)->currentState, S16);
    // A refused transition is not left half done: no exit function and no action has run, and the
    // state is unchanged.
    EXPECT_TRUE(Calls().empty());
    using Faults = std::vector<std::string>;
    const std::string tooDeep = "Deep: state 16 lies more than 15 states below the root";
    // Each of the two refused dispatches reports the fault once, so debug builds give the same
    // text twice and release builds give nothing.
    const Faults expected = kDebugBuild ? Faults{tooDeep, tooDeep} : Faults{};
    EXPECT_EQ(failures.messages(), expected);
}

} // namespace
