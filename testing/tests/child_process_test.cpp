/*
 * Runs small real programs through ChildProcess and checks the talk over their input and output,
 * the wait status and the ways they can end. The tests send and read lines first and call Wait
 * last, because Wait closes the child's input. The last test covers how an emulator setting
 * becomes the front of a command line.
 */
#include "vtesting/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

namespace {

using vtesting::ChildProcess;

TEST(ChildProcessTest, TalksLineByLineAndEndsWhenItsInputCloses) {
    ChildProcess cat({"cat"});
    ASSERT_TRUE(cat.Started());
    ASSERT_TRUE(cat.Send("one"));
    ASSERT_TRUE(cat.Send("two"));
    EXPECT_EQ(cat.ReadLine(), "one");
    EXPECT_EQ(cat.ReadLine(), "two");
    EXPECT_EQ(cat.ReadLine(0), "") << "nothing more has come";
    EXPECT_FALSE(cat.Ended()) << "it waits for more input";
    // cat exits with 0 only when it meets the end of its input, so this status also shows that the
    // input was closed.
    const int status = cat.Wait();
    EXPECT_TRUE(cat.Ended());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(cat.Wait(), status) << "a second wait gives the same status";
    EXPECT_FALSE(cat.Send("late")) << "its input is closed";
    EXPECT_EQ(cat.ReadLine(), "") << "the end of its output";
}

TEST(ChildProcessTest, GivesTheExitStatusAndCanBeKilled) {
    ChildProcess exits({"sh", "-c", "echo bye; exit 3"});
    EXPECT_EQ(exits.ReadLine(), "bye");
    EXPECT_EQ(WEXITSTATUS(exits.Wait()), 3);

    ChildProcess::Options killed;
    killed.atEnd = ChildProcess::AtEnd::Kill;
    // exec puts sleep in the shell's place, so the signal hits the sleeping process itself and no
    // sleep is left running.
    ChildProcess reader({"sh", "-c", "exec sleep 1000"}, killed);
    ASSERT_TRUE(reader.Started());
    reader.Kill();
    const int status = reader.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(ChildProcessTest, AMissingProgramDoesNotStart) {
    ChildProcess missing({"/nonexistent/velmora-no-such-program"});
    // Where the spawn cannot report the failed exec (under qemu-user it forks first), the child
    // ends at once with the status 127 instead.
    if (missing.Started()) {
        const int status = missing.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << status;
    }
    EXPECT_EQ(missing.ReadLine(0), "");
    EXPECT_FALSE(ChildProcess({}).Started());
}

TEST(ChildProcessTest, EmulatedCommandPutsTheEmulatorFirst) {
    using Command = std::vector<std::string>;
    EXPECT_EQ(vtesting::EmulatedCommand("", "/bin/peer"), (Command{"/bin/peer"}));
    EXPECT_EQ(vtesting::EmulatedCommand("qemu-arm;-L;/usr/arm", "/bin/peer"),
              (Command{"qemu-arm", "-L", "/usr/arm", "/bin/peer"}));
    // Empty parts are dropped: the setting splits into "", "qemu-arm" and "", and only the middle
    // one reaches the command.
    EXPECT_EQ(vtesting::EmulatedCommand(";qemu-arm;", "p"), (Command{"qemu-arm", "p"}));
}

} // namespace
