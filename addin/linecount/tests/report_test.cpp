// The count of a solution made in the IDE: the plan taken from it, the list, the report byte
// for byte, and Save.
#include <gtest/gtest.h>

#include "solution_fixture.h"

namespace velmora::lumbrix::linecount {
namespace {

using Cells = std::array<std::string, kColumnCount>;

// Follows one demo solution from the plan taken out of the IDE, through the list and the report on
// disk, to the saved copy and the report's deletion. The first tests look only at the plan; the
// later ones hand it to a calculator and let the count finish before they read or save anything.
// kReport is the exact text the count must leave on disk, and a saved copy must be kReport
// followed directly by kNote.
const std::string kStars(82, '*');

// Names fill 30 columns and the figures after them 8 each; the spaces after names and ratios
// belong to the expected text, so trimming them breaks the comparison. Crossing sums its files: 3
// + 5 = 8 code, 2 + 4 = 6 comment, 5 + 8 = 13 in total. Its ratio is 6/8 = 0.75, worked out from
// the sums and not averaged from 0.67 and 0.80.
const std::string kReport = "Solution Name: demo \n" + kStars + "\n\n" + "Project Name: Crossing \n" +
                            kStars + "\n" +
                            "File Name                     CDN     CML     MXL     BKL     TTL     CMR\n"
                            "Lamp.h                        3       2       0       0       5       0.67 \n"
                            "main.c                        5       4       1       2       8       0.80 \n"
                            "Total Lines                   8       6       1       2       13      0.75 \n"
                            "\n" +
                            "Project Name: Tools \n" + kStars + "\n" +
                            "File Name                     CDN     CML     MXL     BKL     TTL     CMR\n"
                            "Total Lines                   0       0       0       0       0       0.00 \n"
                            "\n"
                            "\n"
                            "Workspace total line\n" +
                            kStars + "\n" +
                            "                              CDN     CML     MXL     BKL     TTL     CMR\n"
                            "Total Lines                   8       6       1       2       13      0.75 \n"
                            "\n";

// Opens with a line end of its own, which after the report's closing empty line leaves two empty
// lines before "Note:". The last line has no line end, so the saved file has none either.
const std::string kNote = "\nNote:\nCode Number (CDN)\nComment Line Number (CML)\n"
                          "Mixed Line Number (MXL) which lines contain code and comment code\n"
                          "Blank Line Number (BKL)\nTotal Line Number (TTL)\nComment Ratio (CMR)";

// GoogleTest builds a new fixture for each test, so a cleared start-up project or a deleted report
// does not carry over to the next one.
class DemoCount : public testing::DemoSolution {};

TEST_F(DemoCount, PlanTakesEveryProjectWithItsHeadersFirstAndTheActiveProjectsFolder) {
    const CountPlan counted = Plan();
    EXPECT_EQ(counted.solutionName, "demo");
    EXPECT_EQ(counted.reportPath, Path("crossing/$PrjCL.txt"));
    ASSERT_EQ(counted.projects.size(), 2u);
    EXPECT_EQ(counted.projects[0].name, "Crossing");
    // The fixture adds main.c first and Lamp.h later, inside a filter, so this order comes from
    // the plan and not from the order of adding. notes.txt is left out because it is no source.
    EXPECT_EQ(counted.projects[0].files,
              (std::vector<std::string>{Path("crossing/src/Lamp.h"), Path("crossing/src/main.c")}));
    EXPECT_EQ(counted.projects[1].name, "Tools");
    EXPECT_TRUE(counted.projects[1].files.empty());
    // solutionFiles is wider than the files to count: it also holds notes.txt and the solution and
    // project files, because neither the report nor a saved copy may overwrite them. Only
    // membership is checked, not order.
    for (const char *name : {"demo.vmsln", "crossing/crossing.vmproj", "tools/tools.vmproj",
                             "crossing/src/main.c", "crossing/src/Lamp.h", "crossing/notes.txt"}) {
        EXPECT_NE(std::find(counted.solutionFiles.begin(), counted.solutionFiles.end(), Path(name)),
                  counted.solutionFiles.end())
            << name;
    }
}

TEST_F(DemoCount, WithoutAnActiveProjectThereIsNoReport) {
    // An empty report path is how the plan says that no report can be made; the calculator then
    // ends in the NoReport state.
    ide.GetSolution().GetSolutionBuild().SetStartupProject(nullptr);
    EXPECT_EQ(Plan().reportPath, "");
}

TEST_F(DemoCount, ListsEveryProjectAndWritesTheReportByteForByte) {
    CodeLineCalculator calculator(Plan());
    CountToEnd(calculator);

    std::vector<Cells> shown;
    for (const Row &row : calculator.Rows())
        shown.push_back(row.cells);
    // Tools has no files, so its heading is followed at once by its zero total, with 0.00 where
    // the ratio would divide by zero. The last row reads "Solution Total Lines" here, while the
    // report writes "Total Lines".
    const std::vector<Cells> expected = {
        {"Crossing", "", "", "", "", "", ""},
        {"Lamp.h", "3", "2", "0", "0", "5", "0.67"},
        {"main.c", "5", "4", "1", "2", "8", "0.80"},
        {"Total Lines", "8", "6", "1", "2", "13", "0.75"},
        {"Tools", "", "", "", "", "", ""},
        {"Total Lines", "0", "0", "0", "0", "0", "0.00"},
        {"demo", "", "", "", "", "", ""},
        {"Solution Total Lines", "8", "6", "1", "2", "13", "0.75"},
    };
    EXPECT_EQ(shown, expected);
    // Read while the calculator is still open: the report has to be complete on disk when the
    // count ends, and closing would delete it. The binary read makes line ends count too.
    EXPECT_EQ(ReadFile(Path("crossing/$PrjCL.txt")), kReport);
    EXPECT_EQ(calculator.Status(), "");
    // Nothing but the report was added to the project's folder.
    EXPECT_EQ(NamesIn(Path("crossing")),
              (std::vector<std::string>{"$PrjCL.txt", "crossing.vmproj", "notes.txt", "src"}));
}

TEST_F(DemoCount, SaveWritesTheReportWithTheNoteDeletesTheReportAndOpensTheCopy) {
    CodeLineCalculator calculator(Plan());
    CountToEnd(calculator);
    testing::ScriptedPrompt prompt;
    prompt.answers = {Path("saved/count")};
    // Save refuses a path whose folder is missing and asks again; with a single answer queued that
    // would end as Cancelled. The chosen name has no extension, so "count" must become
    // "count.txt".
    std::filesystem::create_directories(Path("saved"));
    testing::RecordingShell shell;
    testing::ScriptedMessages messages;

    EXPECT_EQ(calculator.Save(prompt, shell, messages), SaveOutcome::Saved);

    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].title, "保存文件");
    EXPECT_EQ(prompt.requests[0].filter, "Text file|*.txt||");
    EXPECT_EQ(prompt.requests[0].defaultExtension, "txt");
    EXPECT_EQ(prompt.requests[0].defaultName, "demo-linecount.txt");
    EXPECT_EQ(ReadFile(Path("saved/count.txt")), kReport + kNote);
    EXPECT_FALSE(Exists(Path("crossing/$PrjCL.txt")));
    EXPECT_EQ(shell.opened, std::vector<std::string>{Path("saved/count.txt")});
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_TRUE(calculator.IsClosed());
    EXPECT_FALSE(calculator.CanSave());
    // A leftover temporary file, or a "count" without its extension, would show up here.
    EXPECT_EQ(NamesIn(Path("saved")), std::vector<std::string>{"count.txt"});
}

TEST_F(DemoCount, CancelAndClosingDeleteTheReport) {
    {
        CodeLineCalculator calculator(Plan());
        CountToEnd(calculator);
        ASSERT_TRUE(Exists(Path("crossing/$PrjCL.txt")));
        calculator.Cancel();
        EXPECT_TRUE(calculator.IsClosed());
        EXPECT_FALSE(Exists(Path("crossing/$PrjCL.txt")));
    }
    {
        CodeLineCalculator calculator(Plan());
        CountToEnd(calculator);
        // Without this check the one after the scope could pass although no report had ever been
        // made. Nothing calls Cancel here, so it is the destructor that has to delete the file.
        ASSERT_TRUE(Exists(Path("crossing/$PrjCL.txt")));
    } // the close box
    EXPECT_FALSE(Exists(Path("crossing/$PrjCL.txt")));
    EXPECT_EQ(NamesIn(Path("crossing")), (std::vector<std::string>{"crossing.vmproj", "notes.txt", "src"}));
}

} // namespace
} // namespace velmora::lumbrix::linecount
