// The control's life in a host without windows: activation, the posted initial build, the
// tracking variable, and the add-in's notifications.
#include <cstdlib>

#include "ramulo/tracking/tracking_variable.h"
#include "shell_fixture.h"
#include "vwin/handle.h"

namespace ramulo::shell::testing {
namespace {

TEST_F(ShellTest, TheTreeIsBuiltFromTheMessageLoopAfterActivation) {
    tracking::WithdrawTrackingVariable();
    ASSERT_EQ(control->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK);
    EXPECT_EQ(control->Widget(), nullptr) << "no window on a host without windows";
    EXPECT_EQ(tree().Root(), kNoNode) << "the build is posted";
    EXPECT_EQ(vwin::GetWindowText(TreeWindow()), "Tree View");
    EXPECT_EQ(tracking::TrackingVariable(), [&] {
        char text[19];
        vwin::HandleToText(TreeWindow(), text);
        return std::string(text);
    }());
    Pump();
    EXPECT_EQ(tree().Label(tree().Root()), "Solution 'Demo': 2 project(s)");
    EXPECT_EQ(tree().Selected(), tree().Root());
    EXPECT_EQ(control->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK)
        << "a second activation changes nothing";
}

} // namespace
} // namespace ramulo::shell::testing
