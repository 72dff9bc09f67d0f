// The registration command, and registrations by several processes at once.
#include "com/class_registry.h"
#include "com/registration_tool.h"
#include "vtesting/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::com {
namespace {

using vtesting::TempHome;

struct ToolRun {
    int status;
    std::string out, err;
};

// Runs the tool in this process with string streams in place of the console, so a test can look at
// the exit status and both outputs.
ToolRun RunTool(const std::vector<std::string> &args) {
    std::ostringstream out, err;
    const int status = RunRegistrationTool(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(RegistrationToolTest, RegistersAndUnregistersEachLibrary) {
    TempHome home;
    const ToolRun registered = RunTool({VELMORA_TEST_SERVER});
    EXPECT_EQ(registered.status, 0) << registered.err;
    EXPECT_NE(registered.out.find("registered"), std::string::npos);
    EXPECT_TRUE(ClassRegistry().ClsidFromProgId("Velmora.TestGreeter").has_value());

    const ToolRun unregistered = RunTool({"-u", VELMORA_TEST_SERVER});
    EXPECT_EQ(unregistered.status, 0) << unregistered.err;
    EXPECT_FALSE(ClassRegistry().ClsidFromProgId("Velmora.TestGreeter").has_value());
    // Unregistering has to leave nothing behind, not even the CLSID key that the library's script
    // declares as shared.
    const auto store = ClassRegistry().Read();
    ASSERT_TRUE(store.has_value());
    EXPECT_TRUE(store->Empty());
}

TEST(RegistrationToolTest, AFailureIsReportedAndTheOthersAreStillDone) {
    TempHome home;
    // The missing library comes first, so the greeter is registered only if the tool carries on
    // after a failure. The status is still 1 although the second library succeeded.
    const ToolRun run = RunTool({home.Folder() + "/missing.so", VELMORA_TEST_SERVER});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing.so"), std::string::npos) << run.err;
    EXPECT_TRUE(ClassRegistry().ClsidFromProgId("Velmora.TestGreeter").has_value());
}

TEST(RegistrationToolTest, MalformedCommandLinesShowTheUsage) {
    // No arguments, an option without a library, and an unknown option. Status 2 sets these apart
    // from the 1 of a failed registration. The first element spells out its type because none can
    // be deduced from the bare braces of the others.
    for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"-u"}, {"-x", "lib.so"}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: velmora-regsvr"), std::string::npos);
    }
}

// Four processes write ten keys each, Proc0.Class0 to Proc3.Class9. If one process saved a
// registry it had read before another's save, the other's key would be lost and the final loop
// over all 40 would find the gap.
TEST(ConcurrentRegistrationTest, ProcessesRegisteringAtOnceKeepEachOthersEntries) {
    TempHome home;
    constexpr int kProcesses = 4;
    constexpr int kRounds = 10;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must leave through _exit: it runs no destructors, so the child's copy of home
        // does not clean up while its siblings are still working, and the child does not go on
        // into the rest of the test.
        if (child == 0) {
            ClassRegistry registry;
            bool ok = true;
            for (int round = 0; round < kRounds; ++round) {
                const std::string key = "Proc" + std::to_string(p) + ".Class" + std::to_string(round);
                RegistrationScript script;
                script.Replaced(key).Value(key, "@", "x");
                // ApplyScript stands before "&& ok" so that every round runs; the other way round,
                // one failure would skip the remaining writes.
                ok = registry.ApplyScript(script, "/lib/x.so").IsOk() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit code means something only after a normal exit, so WIFEXITED is asked first; a
        // child killed by a signal fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto store = ClassRegistry().Read();
    ASSERT_TRUE(store.has_value());
    for (int p = 0; p < kProcesses; ++p) {
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_TRUE(store->HasKey("Proc" + std::to_string(p) + ".Class" + std::to_string(round)));
        }
    }
}

} // namespace
} // namespace velmora::com
