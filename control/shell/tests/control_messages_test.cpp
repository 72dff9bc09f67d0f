// Messages that reach the tree window while Qt's loop runs: posted by another thread, as the
// device bridge posts its records, and sent as WM_COPYDATA by another process, as a debug
// program started from the IDE sends its reports.
#include "on_screen_fixture.h"

namespace velmora::ramulo::shell::testing {
namespace {

TEST_F(OnScreen, MessagesFromAnotherThreadAndAnotherProcessArriveWhileQtRuns) {
    std::thread bridge([this] { PostRecord(4, "Light"); }); // Bright, under On
    bridge.join();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Tree().Image(Find("Bright  (default)")) == IMG_CURRENT_STATE; }, 5000));

    // A debug program started from here inherits the tracking variable that names the tree window.
    std::string program = RAMULO_TRACKING_SENDER, state = "1", application = "Light", line = "Off entered";
    char *argv[] = {program.data(), state.data(), application.data(), line.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = -1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 10000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program saw the window's answers";
    EXPECT_EQ(Tree().Image(Find("Off  (default)")), IMG_CURRENT_STATE);
    EXPECT_EQ(Tree().Image(Find("Bright  (default)")), IMG_STATE);
    EXPECT_EQ(worker.pane.back(), "Off entered");
}

} // namespace
} // namespace velmora::ramulo::shell::testing
