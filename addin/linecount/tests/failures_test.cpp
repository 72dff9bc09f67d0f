// What the calculator does when the report cannot be made, and with files it cannot read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <unistd.h>

#include "calculator_fixture.h"

namespace velmora::lumbrix::linecount {
namespace {

using Cells = std::array<std::string, kColumnCount>;

// Drives the calculator to its end in temporary folders and checks two ways a count can fall
// short. When no report can be made, the list stays empty and Save does nothing; when one file
// cannot be read, it costs one row and the rest is still counted. Each way has a table of cases
// and a parameterised test that builds a CountPlan, waits in CountToEnd and only then looks at
// rows, status and disk. An "@" in an expected status stands for the report's full path, known
// only once the fixture has made its folder.
struct NoReportCase {
    std::string name;
    std::string reportPath; // below the fixture's folder; empty for none
    // When true, the test first writes a file at reportPath and lists it in solutionFiles, so the
    // calculator meets a file it has to leave as it is.
    bool reportIsASolutionFile;
    std::string status;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const NoReportCase &c, std::ostream *out) {
    *out << c.name;
}

class NoReport : public testing::FolderFixture, public ::testing::WithParamInterface<NoReportCase> {};

TEST_P(NoReport, LeavesTheListEmptyAndSaveDoesNothing) {
    const NoReportCase &c = GetParam();
    const std::string source = WriteFile("p/a.c", "x;\n");
    // An empty path has to stay empty: Path("") would give the fixture's folder, not "no report".
    const std::string report = c.reportPath.empty() ? "" : Path(c.reportPath);
    std::vector<std::string> solutionFiles{source};
    if (c.reportIsASolutionFile) solutionFiles.push_back(WriteFile(c.reportPath, "listed in the project\n"));
    CodeLineCalculator calculator(CountPlan{"demo", report, {{"P", {source}}}, solutionFiles});
    CountToEnd(calculator);

    EXPECT_EQ(calculator.Progress().state, CountState::NoReport);
    EXPECT_TRUE(calculator.Rows().empty());
    std::string status = c.status;
    if (const std::size_t at = status.find('@'); at != std::string::npos) status.replace(at, 1, report);
    EXPECT_EQ(calculator.Status(), status);
    EXPECT_FALSE(calculator.CanSave());
    testing::ScriptedPrompt prompt;
    // An answer is waiting, so a Save that did ask would have a place to write. The empty request
    // list and the missing saved.txt therefore show that it stopped before the prompt.
    prompt.answers = {Path("saved.txt")};
    testing::RecordingShell shell;
    testing::ScriptedMessages messages;
    EXPECT_EQ(calculator.Save(prompt, shell, messages), SaveOutcome::NotAvailable);
    EXPECT_TRUE(prompt.requests.empty());
    EXPECT_FALSE(Exists(Path("saved.txt")));
    // Cancel deletes a report the calculator made. Here it made none, so the solution's own file
    // at that path must still have its text afterwards.
    calculator.Cancel();
    if (c.reportIsASolutionFile) {
        EXPECT_EQ(ReadFile(report), "listed in the project\n");
    }
    // Nothing was made beside the files that were there.
    const std::vector<std::string> names = c.reportIsASolutionFile
                                               ? std::vector<std::string>{"$PrjCL.txt", "a.c"}
                                               : std::vector<std::string>{"a.c"};
    EXPECT_EQ(NamesIn(Path("p")), names);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, NoReport,
    ::testing::Values(
        NoReportCase{"NoActiveProject", "", false,
                     "No report can be made: the solution has no active project with a folder."},
        NoReportCase{"FolderGone", "gone/$PrjCL.txt", false,
                     "The report \"@\" cannot be created: No such file or directory."},
        NoReportCase{"ReportIsAFileOfTheSolution", "p/$PrjCL.txt", true,
                     "The report \"@\" cannot be created: it is a file of the solution."}),
    [](const auto &info) { return info.param.name; });

// A file that cannot be read gets a row that says why and adds nothing; the count goes on.
struct UnreadableCase {
    std::string name;
    std::string file; // below the project's folder
    // Puts the unreadable thing at the given path before the count starts, or leaves the path
    // empty for the missing file.
    std::function<void(const std::string &)> make;
    std::string reason;
};
void PrintTo(const UnreadableCase &c, std::ostream *out) {
    *out << c.name;
}

class UnreadableFile : public testing::FolderFixture, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, GetsARowThatSaysWhyAndTheCountGoesOn) {
    const UnreadableCase &c = GetParam();
    const std::string before = WriteFile("p/before.c", "a;\n// b\n");
    // Listed between two readable files, so the row of after.c shows that the count went on past
    // it.
    const std::string bad = Path("p/" + c.file);
    c.make(bad);
    const std::string after = WriteFile("p/after.c", "c;\n");
    CodeLineCalculator calculator(CountPlan{"demo", Path("p/$PrjCL.txt"), {{"P", {before, bad, after}}}, {}});
    CountToEnd(calculator);

    std::vector<Cells> shown;
    for (const Row &row : calculator.Rows())
        shown.push_back(row.cells);
    // before.c gives one code and one comment line, after.c one code line: CDN 2, CML 1, TTL 3 and
    // CMR 1/2 = 0.50. The bad file adds to none of them.
    const std::vector<Cells> expected = {
        {"P", "", "", "", "", "", ""},
        {"before.c", "1", "1", "0", "0", "2", "1.00"},
        {c.file + " (not counted: " + c.reason + ")", "", "", "", "", "", ""},
        {"after.c", "1", "0", "0", "0", "1", "0.00"},
        {"Total Lines", "2", "1", "0", "0", "3", "0.50"},
        {"demo", "", "", "", "", "", ""},
        {"Solution Total Lines", "2", "1", "0", "0", "3", "0.50"},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(calculator.Rows()[2].kind, RowKind::UncountedFile);
    EXPECT_EQ(calculator.Progress().filesNotCounted, 1u);
    // An uncounted file is still a finished one: all three are done, and one of them is also in
    // filesNotCounted.
    EXPECT_EQ(calculator.Progress().filesDone, 3u);
    EXPECT_EQ(calculator.Status(), "1 file could not be counted; the list says why.");
    const std::string report = ReadFile(Path("p/$PrjCL.txt"));
    std::string line = c.file;
    // The report's name column is 30 wide, so "gone.c" gets 24 spaces. The line ends around the
    // searched text pin it to a whole line.
    line.resize(30, ' ');
    EXPECT_NE(report.find("\n" + line + "not counted: " + c.reason + "\n"), std::string::npos) << report;
    EXPECT_TRUE(calculator.CanSave());
}

void MakeFolder(const std::string &path) {
    std::filesystem::create_directories(path);
}
// A blocking open of a pipe for reading waits until a writer comes, and none does here, so this
// case also shows that the count does not hang.
void MakePipe(const std::string &path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
void MakeNothing(const std::string &) {}
void MakeDanglingLink(const std::string &path) {
    std::filesystem::create_symlink(path + ".gone", path);
}
// Sparse: larger than the limit on paper, without taking the disk space.
void MakeHugeFile(const std::string &path) {
    std::ofstream(path, std::ios::binary) << "x;\n";
    // 64 << 20 is 67108864 bytes; one more is the smallest size over the limit.
    std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, UnreadableFile,
    ::testing::Values(UnreadableCase{"Missing", "gone.c", MakeNothing, "No such file or directory"},
                      UnreadableCase{"DanglingLink", "link.c", MakeDanglingLink, "No such file or directory"},
                      UnreadableCase{"Folder", "dir.c", MakeFolder, "is a folder"},
                      UnreadableCase{"Pipe", "pipe.c", MakePipe, "is not a regular file"},
                      UnreadableCase{"TooLarge", "huge.c", MakeHugeFile, "is larger than 64 MiB"}),
    [](const auto &info) { return info.param.name; });

class Calculator : public testing::FolderFixture {};

TEST_F(Calculator, AFileThatCannotBeOpenedIsNotCounted) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    // Mode 0 denies reading even to the owner. The fixture can still remove the file, since that
    // depends on the folder's permissions.
    const std::string locked = WriteFile("p/locked.c", "x;\n");
    ::chmod(locked.c_str(), 0);
    CodeLineCalculator calculator(CountPlan{"demo", Path("p/$PrjCL.txt"), {{"P", {locked}}}, {}});
    CountToEnd(calculator);
    EXPECT_EQ(calculator.Rows()[1].cells[0], "locked.c (not counted: Permission denied)");
}

} // namespace
} // namespace velmora::lumbrix::linecount
