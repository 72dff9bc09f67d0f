// The debug builds' checks on what application tables and contexts hand the engine. Each case
// spoils one field of sound tables, sees the failure hook called with a description of the
// fault, the operation refused and no application function called; then the same operation
// on the mended tables succeeds, so a refusal is never remembered as an answer. The release
// builds check nothing (handing them such tables reads out of bounds), so the cases run
// against the debug library only.
#include "check_failure_capture.h"
#include "engine_fixture.h"

#if KELVANE_TEST_DEBUG
namespace {

TRACED_FN(check_entry)
TRACED_FN(check_exit)
TRACED_FN(check_act)

// Tables the tests build and spoil:
//
//   root 0 (default 1) - 1 (default 2) - 2;   3 below the root
//
// State 2 handles event 1 with a transition to 3, the root handles event 2 with one to 1. The
// table lies at the start of a zero-filled array, so that an index past its four rows still
// reads memory of the test (rows that name state 0, not the index).
class SpoiltTables {
  public:
    static constexpr int kStates = 4;
    static constexpr int kSpace = 16;

    SpoiltTables() { Build(); }

    void Build() {
        for (auto &rows : handlers_) {
            rows[0] = {0, check_entry, SME_INVALID_STATE};
            rows[1] = {0, check_exit, SME_INVALID_STATE};
            rows[2] = rows[3] = {SME_EVENT_INVALID, nullptr, SME_INVALID_STATE};
        }
        handlers_[2][2] = {1, check_act, 3};
        handlers_[0][2] = {2, check_act, 1};
        const SME_STATE_T parents[kStates] = {SME_INVALID_STATE, 0, 1, 0};
        const SME_STATE_T defaults[kStates] = {1, 2, SME_INVALID_STATE, SME_INVALID_STATE};
        for (int s = 0; s < kStates; ++s)
            tree[s] = {handlers_[s], static_cast<SME_STATE_T>(s), parents[s], defaults[s]};
    }

    SME_HANDLER_ENTRY_T &Handler(int state) { return handlers_[state][2]; }

    SME_STATE_TREE_ENTRY_T tree[kSpace] = {};
    SME_APP_T app{"Spoilt", nullptr, nullptr, nullptr, nullptr, nullptr, tree, SME_INVALID_STATE};

  private:
    SME_HANDLER_ENTRY_T handlers_[kStates][4] = {};
};

enum class Operation { Activate, Deactivate, Dispatch, CreateEvent };

struct SpoiltCase {
    const char *name;
    void (*spoil)(SpoiltTables &, SME_ENGINE_CONTEXT_T &);
    Operation operation;
    SME_STATE_T from; // the current state for a dispatch
    int eventId;
    const char *fault;
};

const SpoiltCase kCases[] = {
    {"ParentPastTheTable", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[2].parent = 9; },
     Operation::Dispatch, 2, 1, "Spoilt: the parent 9 of state 2 is no state of its table"},
    {"TopLevelStateWithoutAParent", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[3].parent = -1; },
     Operation::Dispatch, 3, 2, "Spoilt: the parent -1 of state 3 is no state of its table"},
    {"ParentsInACircle", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[1].parent = 2; },
     Operation::Dispatch, 2, 1, "Spoilt: state 2 lies more than 15 states below the root"},
    {"CurrentStatePastTheTable", [](SpoiltTables &, SME_ENGINE_CONTEXT_T &) {}, Operation::Dispatch, 9, 1,
     "Spoilt: state 9 is no state of its table"},
    {"NextStatePastTheTable", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.Handler(2).nextState = 9; },
     Operation::Dispatch, 2, 1,
     "Spoilt: the next state 9 of the handler for event 1 found from state 2 is no state of its table"},
    {"NegativeNextState", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.Handler(0).nextState = -7; },
     Operation::Dispatch, 2, 2,
     "Spoilt: the next state -7 of the handler for event 2 found from state 2 is no state of its table"},
    {"NextStateWhoseDefaultIsNoChild",
     [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[3].defaultChild = 2; }, Operation::Dispatch, 2, 1,
     "Spoilt: the default child 2 of state 3 is a child of 1"},
    {"DefaultChildPastTheTable", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[1].defaultChild = 9; },
     Operation::Activate, 0, 0, "Spoilt: the default child 9 of state 1 is no state of its table"},
    {"DefaultChildOfItself", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[2].defaultChild = 2; },
     Operation::Activate, 0, 0, "Spoilt: the default child 2 of state 2 is a child of 1"},
    {"RootWithAParent", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[0].parent = 0; },
     Operation::Activate, 0, 0, "Spoilt: the root's parent is 0, not -1"},
    {"RootRowOfAnotherState", [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[0].stateId = 3; },
     Operation::Activate, 0, 0, "Spoilt: state 0 is no state of its table"},
    {"LeavingThroughAParentPastTheTable",
     [](SpoiltTables &t, SME_ENGINE_CONTEXT_T &) { t.tree[2].parent = 12; }, Operation::Deactivate, 0, 0,
     "Spoilt: the parent 12 of state 2 is no state of its table"},
    {"PoolSlotPastThePool",
     [](SpoiltTables &, SME_ENGINE_CONTEXT_T &c) { c.nextPoolSlot = SME_EVENT_POOL_SIZE; },
     Operation::CreateEvent, 0, 0, "the context's next pool slot 8 is none of its 8 slots"},
    {"NegativePoolSlot", [](SpoiltTables &, SME_ENGINE_CONTEXT_T &c) { c.nextPoolSlot = -1; },
     Operation::CreateEvent, 0, 0, "the context's next pool slot -1 is none of its 8 slots"},
};

class TableChecks : public EngineTest, public ::testing::WithParamInterface<SpoiltCase> {
  protected:
    // Deactivation cases start from an active application, resting in state 2.
    void SetUp() override {
        EngineTest::SetUp();
        if (GetParam().operation == Operation::Deactivate) ActivateQuietly(&tables_.app);
    }
    void TearDown() override {
        tables_.app.currentState = SME_INVALID_STATE;
        EngineTest::TearDown();
    }

    // 1 when the operation did its work.
    int Run(const SpoiltCase &c) {
        switch (c.operation) {
        case Operation::Activate:
            return SmeActivateApp(&tables_.app, nullptr);
        case Operation::Deactivate:
            return SmeDeactivateApp(&tables_.app);
        case Operation::Dispatch: {
            tables_.app.currentState = c.from;
            SME_EVENT_T *pEvent = SmeCreateIntEvent(c.eventId, 0, 0, 0, nullptr);
            const int handled = SmeDispatchEvent(pEvent, &tables_.app);
            SmeDeleteEvent(pEvent);
            return handled;
        }
        case Operation::CreateEvent:
            return SmeCreateIntEvent(1, 0, 0, 0, nullptr) != nullptr;
        }
        return -1;
    }

    SpoiltTables tables_;
};

TEST_P(TableChecks, ReportTheFaultAndRefuseTheOperation) {
    const SpoiltCase &c = GetParam();
    const SME_STATE_T before = tables_.app.currentState;
    {
        CheckFailureCapture failures;
        c.spoil(tables_, context_);
        EXPECT_EQ(Run(c), 0);
        EXPECT_EQ(failures.messages(), std::vector<std::string>{c.fault});
        EXPECT_TRUE(Calls().empty()) << "no application function runs on spoilt tables";
        if (c.operation != Operation::Dispatch) {
            EXPECT_EQ(tables_.app.currentState, before);
        }
        EXPECT_EQ(context_.activeApps == &tables_.app, c.operation == Operation::Deactivate);
    }
    // Mended, the same operation succeeds: the refusal was not remembered.
    CheckFailureCapture failures;
    tables_.Build();
    context_.nextPoolSlot = 0;
    SpoiltCase mended = c;
    if (mended.from >= SpoiltTables::kStates) mended.from = 2; // the current state itself was the fault
    EXPECT_EQ(Run(mended), 1);
    EXPECT_TRUE(failures.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(SpoiltTables, TableChecks, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Sound tables, the engine's own fixtures among them, pass every check.
TEST_F(EngineTest, SoundTablesPassEveryCheck) {
    CheckFailureCapture failures;
    SpoiltTables tables;
    ASSERT_EQ(SmeActivateApp(&tables.app, nullptr), 1);
    EXPECT_EQ(tables.app.currentState, 2);
    SME_EVENT_T *pEvent = SmeCreateIntEvent(1, 0, 0, 0, nullptr);
    EXPECT_EQ(SmeDispatchEvent(pEvent, &tables.app), 1);
    EXPECT_EQ(tables.app.currentState, 3);
    SmeDeleteEvent(pEvent);
    EXPECT_EQ(SmeDeactivateApp(&tables.app), 1);
    EXPECT_TRUE(failures.messages().empty());
}

} // namespace
#endif
