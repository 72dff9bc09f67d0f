// Files written exactly as the generator writes them, one compiled as C and one as C++, run
// on the engine. The record layouts seen from C and from C++ are the same.
#include <cstddef>

#include "engine_fixture.h"

extern "C" {
// Runs two generated applications, Lamp and Fan, through the same events and expects the same
// states, so a difference between the C and the C++ build of the tables would show. The layout
// tests then compare offsets and sizes computed here with those a C compiler computed, and check
// them against the interface's fixed order. The event and state numbers below are written by hand
// and must agree with the generated tables.
SME_APP_DEC(Lamp);
SME_APP_DEC(Fan);
// From layout_c99.c: the offsets of the shared records as a C compiler lays them out.
extern const size_t kLayoutFromC[];
// The array is declared without a bound, so its length cannot be taken with sizeof here and has to
// be exported too.
extern const size_t kLayoutFromCCount;
}

namespace {

enum { EV_SWITCH = 1, EV_DIM };
// These values also index stateTable, so their order must be that of its entries.
enum { kRoot = 0, kOff, kOn, kDimmed };

class GeneratedFiles : public EngineTest, public ::testing::WithParamInterface<SME_APP_T *> {};

TEST_P(GeneratedFiles, ActivateAndDrive) {
    SME_APP_T *pApp = GetParam();
    ASSERT_EQ(SmeActivateApp(pApp, nullptr), 1);
    // Activation does not stop at the root: it goes on to the root's default child, which is kOff.
    EXPECT_EQ(pApp->currentState, kOff);

    struct Step {
        int eventId;
        int handled;
        SME_STATE_T state;
    };
    // EV_DIM is not handled in kOff and leaves the state alone. After EV_SWITCH it leads from kOn
    // to kDimmed, where a second one is handled but changes nothing; EV_SWITCH then leads to kOff
    // and back to kOn.
    const Step steps[] = {{EV_DIM, 0, kOff},    {EV_SWITCH, 1, kOn},  {EV_DIM, 1, kDimmed},
                          {EV_DIM, 1, kDimmed}, {EV_SWITCH, 1, kOff}, {EV_SWITCH, 1, kOn}};
    for (const Step &step : steps) {
        SME_EVENT_T *pEvent = SmeCreateIntEvent(step.eventId, 0, 0, 0, nullptr);
        EXPECT_EQ(SmeDispatchEvent(pEvent, pApp), step.handled);
        SmeDeleteEvent(pEvent);
        EXPECT_EQ(pApp->currentState, step.state);
    }
    EXPECT_EQ(SmeDeactivateApp(pApp), 1);
}

INSTANTIATE_TEST_SUITE_P(CAndCpp, GeneratedFiles, ::testing::Values(SME_APP(Lamp), SME_APP(Fan)));

// The records are static and shared with the test above, so this holds in any order only if each
// test leaves them inactive.
TEST(GeneratedFiles, ApplicationRecordStartsInactive) {
    EXPECT_STREQ(SME_APP(Lamp)->appName, "Lamp");
    EXPECT_EQ(SME_APP(Lamp)->currentState, SME_INVALID_STATE);
    EXPECT_EQ(SME_APP(Lamp)->parentApp, nullptr);
    EXPECT_EQ(SME_APP(Lamp)->nextActive, nullptr);
    EXPECT_EQ(SME_APP(Lamp)->stateTable[kDimmed].parent, kOn);
    EXPECT_EQ(SME_APP(Lamp)->stateTable[kRoot].parent, SME_INVALID_STATE);
    EXPECT_EQ(SME_APP(Lamp)->stateTable[kRoot].defaultChild, kOff);
}

TEST(RecordLayout, SameInCAndCpp) {
    // Entries are matched by position alone, so a new one must go to the same place in this list
    // and in the C one.
    const size_t fromCpp[] = {
        offsetof(SME_APP_T, appName),
        offsetof(SME_APP_T, stateTable),
        offsetof(SME_APP_T, currentState),
        sizeof(SME_APP_T),
        offsetof(SME_EVENT_T, data1),
        offsetof(SME_EVENT_T, data2),
        offsetof(SME_EVENT_T, destApp),
        offsetof(SME_EVENT_T, extTag),
        offsetof(SME_EVENT_T, origin),
        offsetof(SME_EVENT_T, consumed),
        sizeof(SME_EVENT_T),
        offsetof(SME_ENGINE_CONTEXT_T, eventPool),
        offsetof(SME_ENGINE_CONTEXT_T, nextPoolSlot),
        offsetof(SME_ENGINE_CONTEXT_T, threadId),
        sizeof(SME_ENGINE_CONTEXT_T),
        sizeof(SME_HANDLER_ENTRY_T),
        sizeof(SME_STATE_TREE_ENTRY_T),
    };
    // This must stop the test, since with unequal counts the loop could read past the end of the C
    // array.
    ASSERT_EQ(kLayoutFromCCount, std::size(fromCpp));
    for (size_t i = 0; i < std::size(fromCpp); ++i)
        EXPECT_EQ(kLayoutFromC[i], fromCpp[i]) << "entry " << i;
}

TEST(RecordLayout, FieldsInInterfaceOrder) {
    // Offsets are given in pointer sizes so that they hold for 32-bit and 64-bit builds: data1,
    // for example, is at 12 or at 16.
    const size_t p = sizeof(void *);
    EXPECT_EQ(offsetof(SME_APP_T, stateTable), 6 * p); // three links and three reserved words
    EXPECT_EQ(offsetof(SME_EVENT_T, next), 8u);
    EXPECT_EQ(offsetof(SME_EVENT_T, data1), 8 + p);
    EXPECT_EQ(sizeof(SME_EVENT_T::data1), p);
    // data2 stays at four bytes whatever the pointer size, so unlike data1 it cannot hold an
    // address in a 64-bit build.
    EXPECT_EQ(sizeof(SME_EVENT_T::data2), 4u);
    // The four flags share one 32-bit word, origin in its least significant byte.
    EXPECT_EQ(offsetof(SME_EVENT_T, origin), offsetof(SME_EVENT_T, extTag) + 4);
    EXPECT_EQ(offsetof(SME_EVENT_T, broadcast), offsetof(SME_EVENT_T, origin) + 1);
    EXPECT_EQ(offsetof(SME_EVENT_T, dataFormat), offsetof(SME_EVENT_T, origin) + 2);
    EXPECT_EQ(offsetof(SME_EVENT_T, consumed), offsetof(SME_EVENT_T, origin) + 3);
    EXPECT_EQ(offsetof(SME_HANDLER_ENTRY_T, action), p);
    EXPECT_EQ(offsetof(SME_STATE_TREE_ENTRY_T, stateId), p);
    EXPECT_EQ(offsetof(SME_STATE_TREE_ENTRY_T, defaultChild), p + 4);
}

} // namespace
