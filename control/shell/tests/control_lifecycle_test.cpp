// The control's life in a host without windows: activation, the posted initial build, the
// tracking variable, and the add-in's notifications.
#include <cstdlib>

#include "com/bstr.h"
#include "ramulo/tracking/tracking_variable.h"
#include "vtesting/ramulo_shell_fixture.h"
#include "vwin/clock.h"
#include "vwin/handle.h"

namespace velmora::ramulo::shell::testing {
namespace {

TEST_F(ShellTest, TheTreeIsBuiltFromTheMessageLoopAfterActivation) {
    // The variable belongs to the process, not to a control, and the first control to publish it
    // keeps it. One left by an earlier test would hide what this activation does.
    tracking::WithdrawTrackingVariable();
    ASSERT_EQ(control->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK);
    EXPECT_EQ(control->Widget(), nullptr) << "no window on a host without windows";
    EXPECT_EQ(Tree().Root(), kNoNode) << "the build is posted";
    EXPECT_EQ(vwin::GetWindowText(TreeWindow()), "Tree View");
    // The variable holds the tree window's handle as text, written here with the same helper that
    // gives the expected value.
    EXPECT_EQ(tracking::TrackingVariable(), [&] {
        char text[19];
        vwin::HandleToText(TreeWindow(), text);
        return std::string(text);
    }());
    // Runs the posted build; until then the tree has no root.
    Pump();
    EXPECT_EQ(Tree().Label(Tree().Root()), "Solution 'Demo': 2 project(s)");
    EXPECT_EQ(Tree().Selected(), Tree().Root());
    EXPECT_EQ(control->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK)
        << "a second activation changes nothing";
}

// Without an activation there is no tree, so each notification must return S_OK and touch nothing.
TEST_F(ShellTest, NotificationsBeforeActivationChangeNothing) {
    velmora::com::Bstr name("x.h");
    EXPECT_EQ(control->OnDocumentSaved(name.Get()), velmora::com::S_OK);
    EXPECT_EQ(control->OnProjectUpdated(1), velmora::com::S_OK);
    EXPECT_EQ(control->OnProjectUpdated(0), velmora::com::S_OK);
    EXPECT_EQ(control->OnItemAdded(name.Get()), velmora::com::S_OK);
    EXPECT_EQ(control->OnItemRemoved(name.Get()), velmora::com::S_OK);
    EXPECT_EQ(control->OnDebuggerModeChanged(), velmora::com::S_OK);
    EXPECT_EQ(control->Tree(), nullptr);
    EXPECT_TRUE(worker.executed.empty());
}

TEST_F(ShellTest, ClosingTheSolutionEmptiesTheTreeAndWithdrawsTheVariable) {
    tracking::WithdrawTrackingVariable();
    Activate();
    ASSERT_TRUE(tracking::TrackingVariable());
    // 0 stands for a closed solution and takes effect within the call, so no pump is needed before
    // the checks. 1, used further down, only posts a refresh.
    control->OnProjectUpdated(0);
    EXPECT_EQ(Tree().Root(), kNoNode);
    EXPECT_FALSE(tracking::TrackingVariable());
    EXPECT_EQ(control->Slots().projectList.Count(), 0);
    EXPECT_EQ(control->Slots().eventIdList.Count(), 0);

    control->OnProjectUpdated(1);
    EXPECT_EQ(Tree().Root(), kNoNode) << "the refresh is posted";
    Pump();
    EXPECT_EQ(Tree().Label(Tree().Root()), "Solution 'Demo': 2 project(s)");
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"}));
    EXPECT_FALSE(tracking::TrackingVariable()) << "a later solution does not publish it again";
}

TEST_F(ShellTest, ASavedDocumentIsRescannedBeforeTheNotificationReturns) {
    Activate();
    ran.clear();
    velmora::com::Bstr saved(Fixture("util.c"));
    control->OnDocumentSaved(saved.Get());
    // There is no pump between the notification and this check, so the rescan must have run inside
    // the call.
    EXPECT_EQ(ran, (std::vector<RanEntry>{{"Rescan Saved Document", "Solution 'Demo': 2 project(s)"}}));
}

TEST_F(ShellTest, AddedItemsRefreshOnceAfterTheDelayThroughTheWindowLayersTimers) {
    // Time moves only through Advance. The clock is set up before the activation and the timers,
    // so that they run on it.
    vwin::ManualClock clock(100000);
    Activate();
    velmora::com::Bstr added(Fixture("new.c"));
    control->OnItemAdded(added.Get());
    control->OnItemAdded(added.Get());
    // The delay is 1000 ms: at 999 nothing has run, and one more millisecond lets the refresh go.
    clock.Advance(999);
    Pump();
    EXPECT_TRUE(worker.executed.empty());
    clock.Advance(1);
    Pump();
    EXPECT_EQ(worker.executed, (std::vector<std::string>{"File.SaveAll"})) << "the second one is throttled";
}

TEST_F(ShellTest, TheFirstControlKeepsTheVariableAndTheLastIsCurrent) {
    tracking::WithdrawTrackingVariable();
    Activate();
    const std::optional<std::string> first = tracking::TrackingVariable();
    // The second control reports to a worker of its own, which shows which of the two did the
    // refresh.
    TableWorker secondWorker;
    RamuloControl *second = RamuloControl::Create();
    auto secondSink = velmora::lumbrix::RamuloEventsSink::Create(secondWorker);
    velmora::lumbrix::ControlConnection secondConnection;
    ASSERT_TRUE(
        secondConnection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(second), *secondSink.Get())
            .IsOk());
    ASSERT_EQ(second->InPlaceActivate({nullptr, &ui}), velmora::com::S_OK);
    Pump();
    EXPECT_EQ(tracking::TrackingVariable(), first);
    EXPECT_NE(second->TreeWindow(), TreeWindow());

    vwin::ManualClock clock(500000);
    velmora::com::Bstr added(Fixture("new.c"));
    // The item is added through the first control, yet the refresh goes to the second, the last
    // one activated.
    control->OnItemAdded(added.Get());
    clock.Advance(1000);
    Pump();
    EXPECT_TRUE(worker.executed.empty()) << "the timer reaches the current control only";
    EXPECT_EQ(secondWorker.executed, (std::vector<std::string>{"File.SaveAll"}));
    secondConnection.Disconnect();
    second->Release();
}

TEST_F(ShellTest, RecordsStillQueuedWhenTheControlGoesAreFreed) {
    Activate();
    // The loop is not pumped after these posts, so the three blocks are still in the queue when
    // the control goes.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(vwin::PostMessage(TreeWindow(), 1231, reinterpret_cast<WPARAM>(std::calloc(1, 72)), 0));
    HWND window = TreeWindow();
    connection.Disconnect();
    control->Release(); // the sanitizer build's leak check sees a block left behind
    // The member gets a new control so that it does not keep pointing at the released one.
    control = RamuloControl::Create();
    EXPECT_FALSE(vwin::IsWindow(window));
    // The window went with the control, so a post to its old handle fails and ownership of a block
    // would stay with the sender.
    EXPECT_FALSE(vwin::PostMessage(window, 1231, 0, 0)) << "later posts fail, and their sender frees";
    Pump();
}

} // namespace
} // namespace velmora::ramulo::shell::testing
