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

std::int64_t nanoseconds(const timespec &time) {
    return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

class UntouchedFiles : public testing::DemoSolution {
  protected:
    UntouchedFiles() {
        // One file that is listed but missing, one that is listed but no source.
        ide.solution().projects().item(1)->object()->addFile(path("crossing/src/gone.c"));
        // Times set far back, so that a write in the same clock tick as the snapshot shows too.
        const timespec old[2] = {{978307200, 0}, {978307200, 0}};
        for (const std::string &file : plan().solutionFiles)
            ::utimensat(AT_FDCWD, file.c_str(), old, 0);
    }

    std::map<std::string, FileState> snapshot() {
        std::map<std::string, FileState> states;
        for (const std::string &file : plan().solutionFiles) {
            struct stat status {};
            if (::stat(file.c_str(), &status) != 0) {
                states[file] = {}; // missing, and must stay so
                continue;
            }
            states[file] = {readFile(file), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim),
                            status.st_ino, status.st_mode};
        }
        return states;
    }
};

TEST_F(UntouchedFiles, ACountAndASaveChangeNoFileOfTheSolution) {
    const auto before = snapshot();
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(before.at(path("crossing/src/gone.c")), FileState{});

    CodeLineCalculator calculator(plan());
    countToEnd(calculator);
    ASSERT_EQ(calculator.progress().filesNotCounted, 1u);
    EXPECT_EQ(snapshot(), before);

    testing::ScriptedPrompt prompt;
    // A project file, a missing project file, the project file by another spelling, then a file
    // of the user's own.
    prompt.answers = {path("crossing/src/main.c"), path("crossing/src/gone.c"),
                      path("crossing/../crossing/crossing.vmproj"), path("count.txt")};
    testing::RecordingShell shell;
    testing::ScriptedMessages messages;
    messages.answers = {true, true, true}; // would replace, if it were asked
    EXPECT_EQ(calculator.save(prompt, shell, messages), SaveOutcome::Saved);
    EXPECT_EQ(messages.errors.size(), 3u);
    EXPECT_EQ(snapshot(), before);

    CodeLineCalculator again(plan());
    again.start();
    again.cancel();
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(exists(path("crossing/$PrjCL.txt")));
}

} // namespace
} // namespace velmora::lumbrix::linecount
