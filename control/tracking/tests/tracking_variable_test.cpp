/*
 * Checks that the process-wide environment variable belongs to the first window that publishes it
 * until it is withdrawn, and that its text converts back to the same handle.
 */
#include <gtest/gtest.h>

#include "ramulo/tracking/tracking_variable.h"
#include "vwin/handle.h"

namespace velmora::ramulo::tracking {
namespace {

TEST(TrackingVariable, TheFirstWindowKeepsItUntilItIsWithdrawn) {
    // A value inherited from the environment would make the first publish fail.
    WithdrawTrackingVariable();
    HWND first = reinterpret_cast<HWND>(std::uintptr_t{0x1234abcd00000007});
    HWND second = reinterpret_cast<HWND>(std::uintptr_t{0x1234abcd00000009});
    EXPECT_TRUE(PublishTrackingVariable(first));
    EXPECT_EQ(TrackingVariable(), "1234abcd00000007") << "lower-case hexadecimal, no prefix";
    EXPECT_FALSE(PublishTrackingVariable(second));
    EXPECT_EQ(vwin::HandleFromText(TrackingVariable()->c_str()), first);
    WithdrawTrackingVariable();
    EXPECT_FALSE(TrackingVariable());
    EXPECT_TRUE(PublishTrackingVariable(second));
    WithdrawTrackingVariable();
}

} // namespace
} // namespace velmora::ramulo::tracking
