// The replacements of the C++ library's compiled part in device builds, reached through a device
// library (device_runtime_probe.cpp).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

extern "C" {
// With C linkage the linker matches names only. A changed parameter list in the probe library must
// be repeated here by hand, or the call goes wrong without a link error.
int ProbeHashMapMistakes(int count, unsigned stride, float maxLoad);
int ProbeStringMapMistakes(int count);
long ProbeListSplices();
int ProbeStaticInitialisations(int threads);
int ProbeHandOver(int values, int *destroyed);
int ProbeDetachedThread();
int ProbeImpossibleNothrowAllocation(size_t bytes);
void ProbeVectorTooLong();
void ProbeStringOutOfRange();
void ProbeJoinUnstarted();
}

namespace {

TEST(DeviceRuntime, HashTablesKeepEveryKeyAndTheirLoadFactor) {
    const struct {
        int count;
        unsigned stride;
        float maxLoad;
    } cases[] = {{1, 1, 1.0f},    {12, 1, 1.0f},      {5000, 1, 1.0f},
                 {5000, 8, 1.0f}, {3000, 4096, 0.5f}, {3000, 16, 4.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " keys, stride " << c.stride << ", load " << c.maxLoad);
        EXPECT_EQ(ProbeHashMapMistakes(c.count, c.stride, c.maxLoad), 0);
    }
    EXPECT_EQ(ProbeStringMapMistakes(2000), 0);
}

TEST(DeviceRuntime, ListSplicesKeepTheOrder) {
    // The digits are the final list front to back: 9 1 6 5 4.
    EXPECT_EQ(ProbeListSplices(), 91654);
}

TEST(DeviceRuntime, AFunctionLocalStaticIsInitialisedOnceAcrossThreads) {
    // The probe's counters are not reset, so only the first call in a process makes the threads
    // race for the initialiser.
    EXPECT_EQ(ProbeStaticInitialisations(8), 1);
}

TEST(DeviceRuntime, ThreadsHandOverThroughAConditionVariableAndEndTheirThreadLocals) {
    int destroyed = 0;
    // 1 + 2 + ... + 100 = 100 * 101 / 2 = 5050, so a lost or repeated value shows in the sum.
    EXPECT_EQ(ProbeHandOver(100, &destroyed), 5050);
    // One object each for the sender and the receiver thread. The count runs on across calls, so 2
    // holds for the first call in a process.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(ProbeDetachedThread(), 1);
}

TEST(DeviceRuntime, ImpossibleNothrowAllocationGivesNull) {
    EXPECT_TRUE(ProbeImpossibleNothrowAllocation(SIZE_MAX - 4096));
}

// Fork-only death tests: under the emulator a child cannot start the test program again.
TEST(DeviceRuntimeDeathTest, WhatTheLibraryThrowsEndsTheProgramWithItsReason) {
    // Each call runs in a child process, whose error output must match the text.
    EXPECT_DEATH(ProbeVectorTooLong(), "velmora: vector::reserve");
    EXPECT_DEATH(ProbeStringOutOfRange(), "velmora: basic_string::substr");
    EXPECT_DEATH(ProbeJoinUnstarted(), "velmora: Invalid argument");
}

} // namespace
