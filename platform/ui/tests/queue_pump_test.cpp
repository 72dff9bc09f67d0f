// The window layer's messages reach their windows while Qt's loop runs, including the nested
// loop of a modal dialog opened by a window procedure.
#include "vui/queue_pump.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "vwin/clock.h"
#include "vwin/handle.h"
#include "vwin/win.h"

// POSIX has the program declare this itself; posix_spawn receives it below so that the sender
// inherits this process's environment.
extern char **environ;

namespace velmora::ui {
namespace {

constexpr UINT kOpenDialog = WM_USER + 1;
constexpr UINT kPosted = WM_USER + 2;
constexpr UINT kSent = WM_USER + 3;

// What Procedure records and what it needs to steer the test. The two vectors grow together, so
// one index means the same message in both.
struct Seen {
    std::vector<UINT> messages;
    std::vector<bool> dialogOpen; // per message: whether the dialog's loop was running
    QDialog *dialog = nullptr;
    // Fulfilled when kPosted is handled. A promise can be set, and its future taken, just once, so
    // a Seen lasts for one kOpenDialog and one kPosted.
    std::promise<void> postedHandled;
    std::string copied;
    std::thread other;
    HWND window = nullptr;
};
// A plain window procedure has no fixture to reach, so SetUp points this at the fixture's state
// before the window is created.
Seen *seen = nullptr;

LRESULT Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kOpenDialog: {
        // As a menu command would: a modal dialog from inside a handled message, while another
        // thread posts and then sends to this window.
        seen->messages.push_back(message);
        seen->dialogOpen.push_back(false);
        QDialog dialog;
        seen->dialog = &dialog;
        HWND target = hWnd;
        std::future<void> posted = seen->postedHandled.get_future();
        // Sending waits until kPosted has been handled, which fixes the order the test expects.
        // The thread is kept in seen because it outlives this block; TearDown joins it.
        seen->other = std::thread([target, posted = std::move(posted)]() mutable {
            vwin::PostMessage(target, kPosted, 0, 0);
            posted.wait();
            vwin::SendMessage(target, kSent, 0, 0);
        });
        // Stays inside kOpenDialog until the nested loop runs Procedure again for kSent, which
        // accepts the dialog.
        dialog.exec();
        seen->dialog = nullptr;
        return 0;
    }
    case WM_COPYDATA: {
        auto *copy = reinterpret_cast<COPYDATASTRUCT *>(lParam);
        seen->messages.push_back(message);
        seen->dialogOpen.push_back(seen->dialog != nullptr);
        // The last byte is the terminating zero and is dropped: a cbData of 16 copies 15
        // characters. A cbData of 0 is kept at 0, as subtracting would wrap around.
        seen->copied.assign(static_cast<const char *>(copy->lpData), copy->cbData ? copy->cbData - 1 : 0);
        if (seen->dialog) seen->dialog->accept();
        return 1;
    }
    case kPosted:
    case kSent:
    case WM_TIMER:
        seen->messages.push_back(message);
        seen->dialogOpen.push_back(seen->dialog != nullptr);
        if (message == kPosted) seen->postedHandled.set_value();
        if (message == kSent && seen->dialog) seen->dialog->accept();
        // A timer repeats until killed, so this keeps it to one recorded message; wParam carries
        // the timer's identifier.
        if (message == WM_TIMER) vwin::KillTimer(hWnd, wParam);
        return 0;
    default:
        return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

class QueuePumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        seen = &state;
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = "QueuePumpTestWindow";
        vwin::RegisterClass(&windowClass);
        state.window = vwin::CreateWindow("QueuePumpTestWindow");
        ASSERT_NE(state.window, nullptr);
    }
    // The thread sends to the window, so it is joined before the window goes, and the class is
    // unregistered after its last window.
    void TearDown() override {
        if (state.other.joinable()) state.other.join();
        vwin::DestroyWindow(state.window);
        vwin::UnregisterClass("QueuePumpTestWindow");
        seen = nullptr;
    }
    // Runs Qt's loop until `done` holds; a loop that never gets there fails after a while
    // instead of hanging the test.
    static bool RunUntil(std::function<bool()> done) {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done()) loop.quit();
        });
        check.start(1);
        // With the loop as context, a call that finishes early leaves no timer firing into a
        // destroyed loop.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }
    Seen state;
};

TEST_F(QueuePumpTest, PostedAndSentMessagesArriveInsideAModalDialogsLoop) {
    QueuePump pump;
    ASSERT_TRUE(pump.IsWatching());
    vwin::PostMessage(state.window, kOpenDialog, 0, 0);
    // kSent is recorded before the dialog is accepted, so three messages alone could be seen while
    // exec() still runs. The null pointer shows that it has returned.
    ASSERT_TRUE(RunUntil([&] { return state.messages.size() == 3 && !state.dialog; }));
    EXPECT_EQ(state.messages, (std::vector<UINT>{kOpenDialog, kPosted, kSent}));
    EXPECT_EQ(state.dialogOpen, (std::vector<bool>{false, true, true}))
        << "both were handled while the dialog ran";
}

TEST_F(QueuePumpTest, CopyDataFromAnotherProcessArrivesInsideAModalDialogsLoop) {
    QueuePump pump;
    char handle[19];
    vwin::HandleToText(state.window, handle);
    std::string program = UI_COPYDATA_SENDER, text = "tracking report";
    char *argv[] = {program.data(), handle, text.data(), nullptr};
    QDialog dialog;
    state.dialog = &dialog;
    pid_t child = 0;
    // A zero timer fires once exec() is running its loop, so the message cannot arrive before the
    // dialog is open.
    QTimer::singleShot(
        0, [&] { ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0); });
    QTimer::singleShot(10000, &dialog, &QDialog::reject); // a failure ends the test, never a hang
    dialog.exec();
    state.dialog = nullptr;
    int status = -1;
    // Without a child, status stays -1, which does not read as a normal exit, so the last check
    // fails.
    if (child > 0) waitpid(child, &status, 0);
    EXPECT_EQ(state.messages, std::vector<UINT>{WM_COPYDATA});
    EXPECT_EQ(state.copied, "tracking report");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the sender saw the window's answer";
}

TEST_F(QueuePumpTest, TimersAndTheQuitMessageAreTakenFromTheQueue) {
    vwin::ManualClock clock;
    QueuePump pump;
    int quitCode = -1;
    pump.onQuit = [&](int code) { quitCode = code; };
    // Set from Qt code, outside any pumped message: the pump waits for it all the same.
    ASSERT_NE(vwin::SetTimer(state.window, 7, 500), 0u);
    // The manual clock has not moved, so the 500 ms timer is not due however long the test really
    // takes.
    QApplication::processEvents();
    EXPECT_TRUE(state.messages.empty());
    clock.Advance(500);
    ASSERT_TRUE(RunUntil([&] { return !state.messages.empty(); }));
    EXPECT_EQ(state.messages, std::vector<UINT>{WM_TIMER});
    vwin::PostQuitMessage(3);
    ASSERT_TRUE(RunUntil([&] { return quitCode != -1; }));
    EXPECT_EQ(quitCode, 3);
}

} // namespace
} // namespace velmora::ui
