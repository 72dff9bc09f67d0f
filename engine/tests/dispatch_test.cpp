// Dispatch through the state hierarchy: every transition shape as a recorded call order.
#include <iterator>
#include <utility>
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
    {"TransitionToSelfDescendsIntoDefaults",
     E,
     EV_SELF_DEFAULT,
     1,
     {"exit_E(5,12)", "act(5,12)", "entry_E(5,12)", "entry_F(6,12)", "entry_G(7,12)"},
     G},
    {"ChildToParentLeavesAndReentersParent",
     B,
     EV_TO_PARENT,
     1,
     {"exit_B(2,13)", "exit_A(1,13)", "act(1,13)", "entry_A(1,13)", "entry_B(2,13)"},
     B},
    {"ParentToChildLeavesAndReentersParent",
     A,
     EV_TO_CHILD,
     1,
     {"exit_A(1,14)", "act(1,14)", "entry_A(1,14)", "entry_B(2,14)"},
     B},
    {"SiblingLeavesOnlyTheLeaf", C, EV_SIBLING, 1, {"exit_C(3,15)", "act(3,15)", "entry_D(4,15)"}, D},
    {"ToAnotherTopLevelState", B, EV_TO_TOP, 1, {"exit_B(2,16)", "exit_A(1,16)", "act(1,16)"}, H},
    {"ToRootExitsEverythingAndTakesTheRootDefaults",
     D,
     EV_TO_ROOT,
     1,
     {"exit_D(4,17)", "exit_B(2,17)", "exit_A(1,17)", "act(1,17)", "entry_A(1,17)", "entry_B(2,17)"},
     B},
    {"HandlerOfAnAncestorExitsFromTheLeaf",
     C,
     EV_FROM_ANCESTOR,
     1,
     {"exit_C(3,18)", "exit_B(2,18)", "exit_A(1,18)", "act(1,18)"},
     H},
    {"FromTheRootTheActionRunsInTheRoot",
     Rich,
     EV_FROM_ROOT,
     1,
     {"act(0,19)", "entry_E(5,19)", "entry_F(6,19)", "entry_G(7,19)"},
     G},
    {"RootHandlerFoundFromADeepLeaf", G, EV_FROM_ROOT, 1, {"exit_G(7,19)", "act(7,19)", "entry_G(7,19)"}, G},
    {"OnlyTheFirstOfTwoHandlersIsUsed", C, EV_DUPLICATE, 1, {"act_first(3,20)"}, C},
    {"UnhandledEventCallsNothing", C, EV_UNHANDLED, 0, {}, C},
    {"NullActionIsSkipped", C, EV_NULL_ACTION, 1, {"exit_C(3,22)", "entry_D(4,22)"}, D},
    {"StateWithoutHandlersDefersToItsParent",
     F,
     EV_SELF_DEFAULT,
     1,
     {"exit_F(6,12)", "exit_E(5,12)", "act(5,12)", "entry_E(5,12)", "entry_F(6,12)", "entry_G(7,12)"},
     G},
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
    SmeSetOnEventHandleHook(RecordHandleHook);

    SME_EVENT_T *pEvent = SmeCreateIntEvent(c.eventId, 0, 0, 0, nullptr);
    ASSERT_NE(pEvent, nullptr);
    // The second round is answered from what the engine remembered of the first.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        SME_APP(Rich)->currentState = c.start;
        TheTrace().Clear();
        g_handleHook = {};
        EXPECT_EQ(SmeDispatchEvent(pEvent, SME_APP(Rich)), c.expectedResult);
        EXPECT_EQ(Calls(), c.expectedCalls);
        EXPECT_EQ(SME_APP(Rich)->currentState, c.expectedState);
        // The hook runs after every handled event, with the state the application ended in.
        EXPECT_EQ(g_handleHook.calls, c.expectedResult);
        if (c.expectedResult) {
            EXPECT_EQ(g_handleHook.newState, c.expectedState);
        }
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

// A state that lists an event twice takes the first row's handler, wherever the two rows lie:
// among the rows compared in place, one on each side of them, or both past them.
TEST_F(EngineTest, TheFirstOfTwoRowsForOneEventIsTaken) {
    constexpr int kEvent = 9, kFirstTarget = 2, kSecondTarget = 3;
    const std::pair<int, int> kPlacements[] = {{0, 1}, {1, 2}, {0, 3}, {1, 5}, {4, 5}};
    for (const auto &[first, second] : kPlacements) {
        SCOPED_TRACE(testing::Message() << "rows " << first << " and " << second);
        // root 0 - top-level 1 (the current state, six handlers), 2 and 3
        SME_HANDLER_ENTRY_T bare[3] = {{0, nullptr, SME_INVALID_STATE},
                                       {0, nullptr, SME_INVALID_STATE},
                                       {SME_EVENT_INVALID, nullptr, SME_INVALID_STATE}};
        SME_HANDLER_ENTRY_T rows[2 + 6 + 1];
        rows[0] = rows[1] = bare[0];
        for (int row = 0; row < 6; ++row)
            rows[2 + row] = {row == first || row == second ? kEvent : 1 + row, nullptr,
                             static_cast<SME_STATE_T>(row == second ? kSecondTarget : kFirstTarget)};
        rows[8] = bare[2];
        const SME_STATE_TREE_ENTRY_T tree[] = {{bare, 0, -1, SME_INVALID_STATE},
                                               {rows, 1, 0, SME_INVALID_STATE},
                                               {bare, 2, 0, SME_INVALID_STATE},
                                               {bare, 3, 0, SME_INVALID_STATE}};
        SME_APP_T app{"Twice", nullptr, nullptr, nullptr, nullptr, nullptr, tree, 1};
        // The second round may be answered from what the engine remembered of the first.
        for (int round = 1; round <= 2; ++round) {
            app.currentState = 1;
            SME_EVENT_T *pEvent = SmeCreateIntEvent(kEvent, 0, 0, 0, nullptr);
            EXPECT_EQ(SmeDispatchEvent(pEvent, &app), 1);
            SmeDeleteEvent(pEvent);
            EXPECT_EQ(app.currentState, kFirstTarget) << "round " << round;
        }
        // The next placement builds other tables at the same addresses.
        ASSERT_NE(SmeInitEngine(&context_), 0);
    }
}

// The engine remembers the answers of its handler searches. A machine whose tables the tests
// build themselves, and can rebuild in place as a reloaded library would, checks that every
// answer equals a plain search of the tables: 13 states and 9 events, far more pairs than the
// engine remembers, so answers are replaced all the time.
//
//   root 0 - top-level 1, 2, 3 - leaves 4 to 12 (three under each top-level state)
class LookupGrid {
  public:
    static constexpr int kStates = 13;
    static constexpr int kEvents = 9; // 1 to 9

    explicit LookupGrid(const char *name)
        : app_{name, nullptr, nullptr, nullptr, nullptr, nullptr, tree_, -1} {}

    // Fills the tables: state s handles event e when handles(s, e), with a transition to a leaf
    // that tells which state's entry was found.
    template <class Rule> void Build(Rule handles) {
        for (int s = 0; s < kStates; ++s) {
            SME_HANDLER_ENTRY_T *row = handlers_[s];
            int n = 2;
            row[0] = row[1] = {0, nullptr, SME_INVALID_STATE};
            for (int e = 1; e <= kEvents; ++e)
                if (handles(s, e)) row[n++] = {e, nullptr, TargetOf(s, e)};
            row[n] = {SME_EVENT_INVALID, nullptr, SME_INVALID_STATE};
            const SME_STATE_T parent = s == 0 ? -1 : s <= 3 ? 0 : static_cast<SME_STATE_T>(1 + (s - 4) / 3);
            tree_[s] = {row, static_cast<SME_STATE_T>(s), parent, SME_INVALID_STATE};
        }
    }

    // The handler for eventId that a plain search finds from state, with the state that owns
    // it; nullptr (and SME_INVALID_STATE) when neither the state nor an ancestor handles it.
    const SME_HANDLER_ENTRY_T *Found(SME_STATE_T state, int eventId, SME_STATE_T *owner = nullptr) const {
        for (SME_STATE_T s = state;; s = tree_[s].parent) {
            for (const SME_HANDLER_ENTRY_T *h = tree_[s].handlers + 2; h->eventId != SME_EVENT_INVALID; ++h) {
                if (h->eventId != eventId) continue;
                if (owner) *owner = s;
                return h;
            }
            if (s == 0) {
                if (owner) *owner = SME_INVALID_STATE;
                return nullptr;
            }
        }
    }

    // The state whose handler for eventId a plain search finds from state, or
    // SME_INVALID_STATE.
    SME_STATE_T HandlingState(SME_STATE_T state, int eventId) const {
        SME_STATE_T owner;
        Found(state, eventId, &owner);
        return owner;
    }

    // The target of the handler for eventId that a plain search finds from state, or
    // SME_INVALID_STATE when neither the state nor an ancestor handles it.
    SME_STATE_T FoundTarget(SME_STATE_T state, int eventId) const {
        const SME_HANDLER_ENTRY_T *handler = Found(state, eventId);
        return handler ? handler->nextState : SME_INVALID_STATE;
    }

    SME_APP_T *App() { return &app_; }

  private:
    static SME_STATE_T TargetOf(int s, int e) { return static_cast<SME_STATE_T>(4 + (s * 5 + e) % 9); }

    SME_HANDLER_ENTRY_T handlers_[kStates][kEvents + 3];
    SME_STATE_TREE_ENTRY_T tree_[kStates];
    SME_APP_T app_;
};

LookupGrid g_gridA("GridA"), g_gridB("GridB");

bool RuleA(int s, int e) {
    return (s + e) % 3 == 0 || (s == 0 && e == 8);
}
bool RuleB(int s, int e) {
    return (s * 2 + e) % 4 == 1 && e != 9;
}
// Long tables: most states handle 7 or 8 of the 9 events, so that many handlers lie past the
// rows the engine scans before it asks its memory, and an ancestor's handler for the same event
// must not be taken for them.
bool RuleLong(int s, int e) {
    return (s + e) % 5 != 0;
}

class RememberedLookups : public EngineTest {
  protected:
    // Dispatches every (state, event) pair to each grid in a scrambled order, several rounds,
    // and compares where the application ends with the plain search.
    void ExpectPlainSearchAnswers(std::initializer_list<LookupGrid *> grids) {
        unsigned scramble = 12345;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < LookupGrid::kStates * LookupGrid::kEvents; ++i) {
                scramble = scramble * 1103515245u + 12345u;
                const auto state = static_cast<SME_STATE_T>((scramble >> 8) % LookupGrid::kStates);
                const int eventId = 1 + static_cast<int>((scramble >> 16) % LookupGrid::kEvents);
                for (LookupGrid *grid : grids) {
                    SME_APP_T *pApp = grid->App();
                    pApp->currentState = state;
                    SME_EVENT_T *pEvent = SmeCreateIntEvent(eventId, 0, 0, 0, nullptr);
                    ASSERT_NE(pEvent, nullptr);
                    const SME_STATE_T target = grid->FoundTarget(state, eventId);
                    const int handled = SmeDispatchEvent(pEvent, pApp);
                    SmeDeleteEvent(pEvent);
                    ASSERT_EQ(handled, target != SME_INVALID_STATE)
                        << pApp->appName << " state " << state << " event " << eventId;
                    ASSERT_EQ(pApp->currentState, handled ? target : state)
                        << pApp->appName << " state " << state << " event " << eventId;
                }
            }
        }
    }
    // Dispatches the same few (state, event) pairs over and over, `count` events in all.
    void ExpectPlainSearchAnswersForFewPairs(LookupGrid &grid, int count) {
        static constexpr std::pair<SME_STATE_T, int> kPairs[] = {{4, 1}, {4, 2}, {5, 3}, {9, 8}, {12, 6}};
        for (int i = 0; i < count; ++i) {
            const auto [state, eventId] = kPairs[i % std::size(kPairs)];
            SME_APP_T *pApp = grid.App();
            pApp->currentState = state;
            SME_EVENT_T *pEvent = SmeCreateIntEvent(eventId, 0, 0, 0, nullptr);
            ASSERT_NE(pEvent, nullptr);
            const SME_STATE_T target = grid.FoundTarget(state, eventId);
            const int handled = SmeDispatchEvent(pEvent, pApp);
            SmeDeleteEvent(pEvent);
            ASSERT_EQ(handled, target != SME_INVALID_STATE) << "event " << i;
            ASSERT_EQ(pApp->currentState, handled ? target : state) << "event " << i;
        }
    }
    void TearDown() override {
        for (LookupGrid *grid : {&g_gridA, &g_gridB})
            grid->App()->currentState = SME_INVALID_STATE;
        EngineTest::TearDown();
    }
};

TEST_F(RememberedLookups, AnswerAsThePlainSearchForEveryStateAndEvent) {
    g_gridA.Build(RuleA);
    g_gridA.App()->currentState = 0; // active: dispatch needs no more than a current state
    ExpectPlainSearchAnswers({&g_gridA});
}

TEST_F(RememberedLookups, KeepTwoApplicationsWithTheSameNumberingApart) {
    g_gridA.Build(RuleA);
    g_gridB.Build(RuleB);
    g_gridA.App()->currentState = g_gridB.App()->currentState = 0;
    ExpectPlainSearchAnswers({&g_gridA, &g_gridB});
}

TEST_F(RememberedLookups, AreForgottenWhenTheEngineIsInitialised) {
    g_gridA.Build(RuleA);
    g_gridA.App()->currentState = 0;
    ExpectPlainSearchAnswers({&g_gridA});
    // Other tables at the same address, as when an application library is loaded again.
    g_gridA.Build(RuleB);
    ASSERT_NE(SmeInitEngine(&context_), 0);
    g_gridA.App()->currentState = 0;
    ExpectPlainSearchAnswers({&g_gridA});
}

TEST_F(RememberedLookups, AnswerAsThePlainSearchWhileAThreadSwitchesBetweenManyPairsAndFew) {
    // A thread that meets more pairs than the table holds stops using it for a while and comes
    // back to it later; tables replaced meanwhile must not be answered from what it kept.
    g_gridA.Build(RuleA);
    g_gridA.App()->currentState = 0;
    ExpectPlainSearchAnswersForFewPairs(g_gridA, 200); // the table fills and answers
    for (int round = 0; round < 4; ++round)
        ExpectPlainSearchAnswers({&g_gridA}); // mostly misses
    g_gridA.Build(RuleB);                     // other tables at the same address
    ASSERT_NE(SmeInitEngine(&context_), 0);
    g_gridA.App()->currentState = 0;
    ExpectPlainSearchAnswersForFewPairs(g_gridA, 3000); // past any pause, back to the table
    for (int round = 0; round < 4; ++round)
        ExpectPlainSearchAnswers({&g_gridA});
    ExpectPlainSearchAnswersForFewPairs(g_gridA, 3000);
}

TEST_F(RememberedLookups, AnswerAsThePlainSearchForLongTablesWithTheMemoryInUseAndSetAside) {
    g_gridA.Build(RuleLong);
    g_gridA.App()->currentState = 0;
    ExpectPlainSearchAnswersForFewPairs(g_gridA, 200); // answered from the memory
    for (int round = 0; round < 4; ++round)
        ExpectPlainSearchAnswers({&g_gridA}); // mostly misses: the memory is set aside
    ExpectPlainSearchAnswersForFewPairs(g_gridA, 3000);
}

TEST_F(RememberedLookups, AnAncestorsAnswerIsNotTakenForAStateWithItsOwnHandler) {
    // Event 2: leaves 5 and 6 find the handler of their parent 1, their sibling 4 has its own,
    // and leaf 8 finds none up to the root. The two handlers lead to different states, so an
    // answer taken for the wrong state shows.
    g_gridA.Build(RuleA);
    struct Step {
        SME_STATE_T from, handling;
    };
    const Step kSteps[] = {{5, 1}, {4, 4}, {6, 1}, {8, SME_INVALID_STATE}, {5, 1}, {4, 4}};
    ASSERT_NE(g_gridA.FoundTarget(4, 2), g_gridA.FoundTarget(5, 2));
    for (const Step &step : kSteps) {
        ASSERT_EQ(g_gridA.HandlingState(step.from, 2), step.handling)
            << "the grid's rule changed: from state " << step.from;
        g_gridA.App()->currentState = step.from;
        SME_EVENT_T *pEvent = SmeCreateIntEvent(2, 0, 0, 0, nullptr);
        EXPECT_EQ(SmeDispatchEvent(pEvent, g_gridA.App()), step.handling != SME_INVALID_STATE)
            << "from state " << step.from;
        SmeDeleteEvent(pEvent);
        const SME_STATE_T target = g_gridA.FoundTarget(step.from, 2);
        EXPECT_EQ(g_gridA.App()->currentState, target == SME_INVALID_STATE ? step.from : target)
            << "from state " << step.from;
    }
}

} // namespace
