// The calculator never creates, empties or changes a file of the solution: every file's bytes
// and times are the same after a count and a save, a count that is cancelled, and a save that
// picks a project file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <map>

#include "solution_fixture.h"

namespace velmora::lumbrix::linecount {
namespace {

struct FileState {
    std::string bytes;
    std::int64_t modified = 0; // ns
    std::int64_t changed = 0;  // ns: a chmod, a new link or a rewrite moves it
    ino_t inode = 0;
    mode_t mode = 0;

    friend bool operator==(const FileState &, const FileState &) = default;
};

std::int64_t Nanoseconds(const timespec &time) {
    return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

class UntouchedFiles : public testing::DemoSolution {
  protected:
    UntouchedFiles() {
        // One file that is listed but missing, one that is listed but no source.
        ide.GetSolution().GetProjects().Item(1)->Object()->AddFile(Path("crossing/src/gone.c"));
        // Times set far back, so that a write in the same clock tick as the snapshot shows too.
        const timespec old[2] = {{978307200, 0}, {978307200, 0}};
        for (const std::string &file : Plan().solutionFiles)
            ::utimensat(AT_FDCWD, file.c_str(), old, 0);
    }

    std::map<std::string, FileState> Snapshot() {
        std::map<std::string, FileState> states;
        for (const std::string &file : Plan().solutionFiles) {
            struct stat status {};
            if (::stat(file.c_str(), &status) != 0) {
                states[file] = {}; // missing, and must stay so
                continue;
            }
            states[file] = {ReadFile(file), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim),
                            status.st_ino, status.st_mode};
        }
        return states;
    }
};

TEST_F(UntouchedFiles, ACountAndASaveChangeNoFileOfTheSolution) {
    const auto before = Snapshot();
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(before.at(Path("crossing/src/gone.c")), FileState{});

    CodeLineCalculator calculator(Plan());
    CountToEnd(calculator);
    ASSERT_EQ(calculator.Progress().filesNotCounted, 1u);
    EXPECT_EQ(Snapshot(), before);

    testing::ScriptedPrompt prompt;
    // A project file, a missing project file, the project file by another spelling, then a file
    // of the user's own.
    prompt.answers = {Path("crossing/src/main.c"), Path("crossing/src/gone.c"),
                      Path("crossing/../crossing/crossing.vmproj"), Path("count.txt")};
    testing::RecordingShell shell;
    testing::ScriptedMessages messages;
    messages.answers = {true, true, true}; // would replace, if it were asked
    EXPECT_EQ(calculator.Save(prompt, shell, messages), SaveOutcome::Saved);
    EXPECT_EQ(messages.errors.size(), 3u);
    EXPECT_EQ(Snapshot(), before);

    CodeLineCalculator again(Plan());
    again.Start();
    again.Cancel();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Exists(Path("crossing/$PrjCL.txt")));
}

} // namespace
} // namespace velmora::lumbrix::linecount
