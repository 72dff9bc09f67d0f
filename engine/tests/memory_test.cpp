// Memory management: the replaceable procedures, the debug allocator's layout, list, counters,
// hook and messages, and the release of every tracked block on engine initialisation.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine_fixture.h"
#include "trace_capture.h"

namespace {

// The allocation procedures under test: malloc and free, counted, with a call that can be made
// to fail.
struct CountingHeap {
    // Sizes in call order, failed calls included, so its length before a call is that call's
    // index.
    std::vector<int> requested;
    int frees = 0;
    int failAllocation = -1; // index of the allocation call that fails
    // Tests set 9 here to tell the procedure's own result from a plain 1.
    int freeResult = 1;
} g_heap;

void *CountingAlloc(int size) {
    const int call = static_cast<int>(g_heap.requested.size());
    g_heap.requested.push_back(size);
    return call == g_heap.failAllocation ? nullptr : std::malloc(static_cast<size_t>(size));
}

// The block is really freed whatever freeResult says, so the result can be any marker value.
int CountingFree(void *block) {
    ++g_heap.frees;
    std::free(block);
    return g_heap.freeResult;
}

// One call as the hook saw it. The defaulted comparison covers every field, so a test can match a
// whole sequence at once. The file must not be null when this hook is installed, because a
// std::string is built from it.
struct HookCall {
    int op;
    void *block;
    int size;
    std::string file;
    int line;
    bool operator==(const HookCall &) const = default;
};
std::vector<HookCall> g_hookCalls;
int g_hookAnswer = 1;

int RecordingHook(int op, void *block, int size, const char *file, int line) {
    g_hookCalls.push_back({op, block, size, file, line});
    return g_hookAnswer;
}

struct LiveBlock {
    void *block;
    int size;
    std::string file;
    int line;
    bool operator==(const LiveBlock &) const = default;
};
std::vector<LiveBlock> g_walked;
int g_walkAnswer = 1;

int CollectBlock(void *block, int size, const char *file, int line) {
    g_walked.push_back({block, size, file, line});
    return g_walkAnswer;
}

// Snapshot of the tracked blocks in walk order. It resets g_walkAnswer to 1 so the walk is not cut
// short, which means a test that wants an early stop must call SmeEnumMem itself.
std::vector<LiveBlock> LiveBlocks() {
    g_walked.clear();
    g_walkAnswer = 1;
    EXPECT_EQ(SmeEnumMem(CollectBlock), 1);
    return g_walked;
}

// Takes the rounded size, not the requested one: for a request of 5 the guard occupies bytes 8 to
// 11. Copying with memcpy avoids reading the block through a uint32_t pointer.
uint32_t GuardAfter(const void *block, int size) {
    uint32_t guard = 0;
    std::memcpy(&guard, static_cast<const unsigned char *>(block) + size, sizeof guard);
    return guard;
}

std::vector<std::string> DebugOnly(std::vector<std::string> messages) {
    return kDebugBuild ? messages : std::vector<std::string>{};
}

std::string TotalMessage(int bytes) {
    return "Total Allocated Memory Size:" + std::to_string(bytes) + " bytes\n";
}

class DebugMemory : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The member initialisers apply again, so no allocation fails and frees return 1 until a
        // test says otherwise.
        g_heap = {};
        g_hookCalls.clear();
        g_hookAnswer = 1;
        // Must follow any engine initialisation, which would put the C library's procedures back
        // and leave the counters at zero.
        SmeSetMemOprProc(CountingAlloc, CountingFree);
    }
    void TearDown() override {
        // The hook goes first so that nothing done here reaches RecordingHook. Tracked blocks are
        // then released while CountingFree is still installed, before the procedures are replaced.
        SmeSetMemOprHook(nullptr);
        SmeDbgInit();
        SmeInitEngine(&context_); // back to the C library's procedures
        EngineTest::TearDown();
    }
    TraceCapture trace_;
};

TEST_F(EngineTest, ReleaseFunctionsCallTheInstalledProcedures) {
    void *block = SmeMAllocRelease(16); // thread initialisation installed the C library's
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(SmeMFreeRelease(block), 1);

    g_heap = {};
    g_heap.freeResult = 9;
    SmeSetMemOprProc(CountingAlloc, CountingFree);
    block = SmeMAllocRelease(21);
    EXPECT_EQ(g_heap.requested, std::vector<int>{21});
    EXPECT_EQ(SmeMFreeRelease(block), 9);

    SmeSetMemOprProc(nullptr, nullptr);
    EXPECT_EQ(SmeMAllocRelease(16), nullptr);
    // With no procedure installed the address is never passed to free, so a local variable can
    // stand for a block.
    int notHeap = 0;
    EXPECT_EQ(SmeMFreeRelease(&notHeap), 0);
    SmeInitEngine(&context_);
}

// The requested size doubles as the line number, which makes each listed entry recognisable. A
// request of 5 asks the heap for 12 bytes: eight filled with 0xCD, then the four guard bytes. A
// request of 0 still yields a block, holding just the guard. The sizes listed and totalled are the
// rounded ones, 44 bytes here.
TEST_F(DebugMemory, BlocksAreRoundedFilledGuardedAndListedNewestFirst) {
    struct Case {
        int size;
        int rounded;
    };
    const Case cases[] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {13, 16}};
    std::vector<LiveBlock> expected;
    int total = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        // Drops the previous case's requests so that front() is this block's own.
        g_heap.requested.clear();
        void *block = SmeMAllocDebug(c.size, "table.c", c.size);
        ASSERT_NE(block, nullptr);
        ASSERT_FALSE(g_heap.requested.empty());
        EXPECT_EQ(g_heap.requested.front(), c.rounded + 4); // block and guard first, then the record
        const auto *bytes = static_cast<const unsigned char *>(block);
        for (int i = 0; i < c.rounded; ++i)
            ASSERT_EQ(bytes[i], 0xCD) << "byte " << i;
        EXPECT_EQ(GuardAfter(block, c.rounded), 0xFDFDFDFDu);
        expected.insert(expected.begin(), {block, c.rounded, "table.c", c.size});
        total += c.rounded;
    }
    EXPECT_EQ(LiveBlocks(), expected);
    // The debug return value is whatever the trace output returned; the byte total appears in the
    // message alone.
    EXPECT_EQ(SmeAllocMemSize(), kDebugBuild ? trace_.result : 0);
    EXPECT_EQ(trace_.ascii, DebugOnly({TotalMessage(total)}));
}

// The older block is released first, so removal is tried away from the head of the list. Its 5
// bytes counted as 8, leaving the newer block's 12 in the total.
TEST_F(DebugMemory, ReleaseForgetsTheBlockAndReturnsTheProcedureResult) {
    void *older = SmeMAllocDebug(5, "a.c", 1);
    void *newer = SmeMAllocDebug(12, "a.c", 2);
    g_heap.freeResult = 9;
    EXPECT_EQ(SmeMFreeDebug(older, "a.c", 3), 9);
    EXPECT_EQ(g_heap.frees, 2); // the block and its record
    EXPECT_EQ(LiveBlocks(), (std::vector<LiveBlock>{{newer, 12, "a.c", 2}}));
    SmeAllocMemSize();
    EXPECT_EQ(SmeMFreeDebug(newer, "a.c", 4), 9);
    EXPECT_TRUE(LiveBlocks().empty());
    SmeAllocMemSize();
    EXPECT_EQ(trace_.ascii, DebugOnly({TotalMessage(12), TotalMessage(0)}));
}

TEST_F(DebugMemory, TheHookSeesEachStepWithTheCallersOrTheAllocationsPlace) {
    SmeSetMemOprHook(RecordingHook);
    void *block = SmeMAllocDebug(5, "alloc.c", 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(SmeMFreeDebug(block, "free.c", 20), 1);
    EXPECT_EQ(g_hookCalls, (std::vector<HookCall>{{0, nullptr, 5, "alloc.c", 10},
                                                  {1, block, 8, "alloc.c", 10},
                                                  {2, block, 8, "alloc.c", 10},
                                                  {3, block, 8, "alloc.c", 10}}));
}

TEST_F(DebugMemory, SettingTheHookReturnsThePreviousOne) {
    EXPECT_EQ(SmeSetMemOprHook(RecordingHook), nullptr);
    EXPECT_EQ(SmeSetMemOprHook(nullptr), RecordingHook);
}

TEST_F(DebugMemory, AHookThatRefusesStopsTheAllocationBeforeAnythingIsAllocated) {
    SmeSetMemOprHook(RecordingHook);
    g_hookAnswer = 0;
    EXPECT_EQ(SmeMAllocDebug(5, "alloc.c", 10), nullptr);
    EXPECT_TRUE(g_heap.requested.empty());
    EXPECT_EQ(g_hookCalls, (std::vector<HookCall>{{0, nullptr, 5, "alloc.c", 10}}));
    EXPECT_TRUE(LiveBlocks().empty());
}

TEST_F(DebugMemory, ADamagedGuardIsReportedWithTheAllocationsPlaceAndTheBlockStaysTracked) {
    SmeSetMemOprHook(RecordingHook);
    auto *block = static_cast<unsigned char *>(SmeMAllocDebug(5, "owner.c", 42));
    ASSERT_NE(block, nullptr);
    // A request of 5 rounds to 8, so this is the first guard byte. Bytes 5 to 7 are padding, and a
    // write there would leave the guard whole.
    block[8] = 0; // one byte past the rounded size
    // Forgets ops 0 and 1 of the allocation, leaving the release to be compared alone.
    g_hookCalls.clear();

    EXPECT_EQ(SmeMFreeDebug(block, "free.c", 99), 0);
    EXPECT_EQ(trace_.ascii,
              DebugOnly({"Error! The memory block is damaged, which is allocated at owner.c (42).\n"}));
    EXPECT_EQ(g_heap.frees, 0);
    EXPECT_EQ(LiveBlocks(), (std::vector<LiveBlock>{{block, 8, "owner.c", 42}}));
    EXPECT_EQ(g_hookCalls, (std::vector<HookCall>{{2, block, 8, "owner.c", 42}})); // no op 3

    block[8] = 0xFD; // mended, the same block releases normally
    EXPECT_EQ(SmeMFreeDebug(block, "free.c", 100), 1);
    EXPECT_TRUE(LiveBlocks().empty());
}

TEST_F(DebugMemory, ReleasingAnUnknownBlockIsReportedWithTheCallersPlace) {
    void *block = SmeMAllocDebug(8, "a.c", 1);
    ASSERT_EQ(SmeMFreeDebug(block, "first.c", 10), 1);
    // Taken after the one valid release; the three refused ones must not move it. No allocation
    // may come in between, since malloc could hand out the same address and make it known again.
    const int frees = g_heap.frees;
    int notTracked = 0;

    EXPECT_EQ(SmeMFreeDebug(block, "second.c", 11), 0);
    EXPECT_EQ(SmeMFreeDebug(&notTracked, "other.c", 12), 0);
    EXPECT_EQ(SmeMFreeDebug(nullptr, nullptr, 13), 0);
    EXPECT_EQ(g_heap.frees, frees);
    EXPECT_EQ(trace_.ascii, DebugOnly({
                                "Error! Try to delete an unknown or freed memory block at second.c (11).\n",
                                "Error! Try to delete an unknown or freed memory block at other.c (12).\n",
                                "Error! Try to delete an unknown or freed memory block at (null) (13).\n",
                            }));
}

TEST_F(DebugMemory, MessagesPassEvenWhenEveryModuleIsOff) {
    SmeTurnOffAllModuleTracers();
    int notTracked = 0;
    SmeMFreeDebug(&notTracked, "x.c", 1);
    SmeAllocMemSize();
    // One message for the unknown block and one for the total.
    EXPECT_EQ(trace_.ascii.size(), kDebugBuild ? 2u : 0u);
}

TEST_F(DebugMemory, WhenTheBlockCannotBeAllocatedNothingIsTracked) {
    SmeSetMemOprHook(RecordingHook);
    // Call 0 is the block itself; call 1 would be its record.
    g_heap.failAllocation = 0;
    EXPECT_EQ(SmeMAllocDebug(5, "a.c", 1), nullptr);
    EXPECT_EQ(g_heap.requested.size(), 1u); // no record was asked for
    EXPECT_EQ(g_hookCalls.size(), 1u);      // op 0 only
    EXPECT_TRUE(LiveBlocks().empty());
}

TEST_F(DebugMemory, WhenTheRecordCannotBeAllocatedTheBlockIsReturnedUntracked) {
    SmeSetMemOprHook(RecordingHook);
    g_heap.failAllocation = 1;
    void *block = SmeMAllocDebug(5, "a.c", 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GuardAfter(block, 8), 0xFDFDFDFDu);
    EXPECT_EQ(g_hookCalls.size(), 1u); // no op 1
    EXPECT_TRUE(LiveBlocks().empty());
    EXPECT_EQ(SmeMFreeDebug(block, "b.c", 2), 0);
    EXPECT_EQ(trace_.ascii,
              DebugOnly({"Error! Try to delete an unknown or freed memory block at b.c (2).\n"}));
    // The debug release does not know this block and refused it, so it has to go back through the
    // plain release, which needs no record.
    SmeMFreeRelease(block);
}

// Negative sizes need a check of their own: rounded up to a multiple of 4, -1 becomes 0, and -4
// plus the guard is 0, so both could pass for small requests. At the top, INT_MAX - 6 is
// 2147483641, which rounds to 2147483644; the 4 guard bytes then take it one past INT_MAX.
TEST_F(DebugMemory, SizesThatCannotBeRoundedAndGuardedAreRefused) {
    for (int size : {-1, -4, INT_MAX, INT_MAX - 6}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(SmeMAllocDebug(size, "a.c", 1), nullptr);
    }
    EXPECT_TRUE(g_heap.requested.empty());
    EXPECT_TRUE(LiveBlocks().empty());
}

TEST_F(DebugMemory, TheWalkGoesFromTheNewestAndStopsWhenTheCallbackSaysSo) {
    EXPECT_EQ(SmeEnumMem(nullptr), 0);
    void *older = SmeMAllocDebug(4, "a.c", 1);
    void *newer = SmeMAllocDebug(4, "a.c", 2);
    EXPECT_EQ(LiveBlocks(), (std::vector<LiveBlock>{{newer, 4, "a.c", 2}, {older, 4, "a.c", 1}}));

    g_walked.clear();
    // Set after LiveBlocks, which would put it back to 1. Stopping early still counts as success,
    // so the walk returns 1.
    g_walkAnswer = 0;
    EXPECT_EQ(SmeEnumMem(CollectBlock), 1);
    EXPECT_EQ(g_walked, (std::vector<LiveBlock>{{newer, 4, "a.c", 2}}));
}

// The result tells whether there was anything to release: 0 for an empty list, 1 otherwise. The
// first block has size 0 and is tracked and released like the others.
TEST_F(DebugMemory, ResettingReleasesEveryTrackedBlock) {
    EXPECT_EQ(SmeDbgInit(), 0);
    for (int i = 0; i < 3; ++i)
        SmeMAllocDebug(4 * i, "a.c", i);
    EXPECT_EQ(SmeDbgInit(), 1);
    EXPECT_EQ(g_heap.frees, 6); // three blocks and their records
    EXPECT_TRUE(LiveBlocks().empty());
    SmeAllocMemSize();
    EXPECT_EQ(trace_.ascii, DebugOnly({TotalMessage(0)}));
    EXPECT_EQ(SmeDbgInit(), 0);
}

TEST_F(DebugMemory, InitialisingAnyEngineReleasesTheBlocksOfTheWholeProcess) {
    SmeMAllocDebug(16, "a.c", 1);
    SME_ENGINE_CONTEXT_T other{};
    ASSERT_EQ(SmeInitEngine(&other), 1);
    EXPECT_TRUE(LiveBlocks().empty());
    // Leaves the fixture's context as the last one initialised, rather than a local about to go
    // out of scope.
    ASSERT_EQ(SmeInitEngine(&context_), 1);
}

} // namespace
