// The calculator without windows, answered by the scripted UI as the command line answers it.
#include <gtest/gtest.h>

#include "lumbrix/linecount_view/calculator_dialog_model.h"
#include "lumbrix/linecount_view/headless_calculator.h"
#include "lumbrix/linecount_view/ui_save_dialogs.h"
#include "solution_fixture.h"
#include "vui/scripted_ui.h"

namespace velmora::lumbrix::linecount {
namespace {

// `ui` answers prompts from a script and keeps what was shown. A test fills the script before
// running the calculator, because the run goes from start to end in one call.
class Headless : public testing::DemoSolution {
  protected:
    ui::ScriptedUi ui;
    std::string report = Path("crossing/$PrjCL.txt");
};

TEST_F(Headless, SaveWritesTheCopyWithItsNoteOpensItAndDeletesTheReport) {
    const std::string target = Path("counted");
    // Help and Ok are steps in the dialog; SaveAs answers the file prompt that Ok raises. Shown()
    // then holds the dialog, the help page, the file prompt and the opening of the file, in that
    // order.
    ui.Script().Dialog("Code Line Calculator").Help().Ok().SaveAs(target);
    const CalculatorRun run = RunCalculatorWithoutWindows(Plan(), ui);

    EXPECT_EQ(run.result, ui::DialogResult::Ok);
    EXPECT_EQ(run.save, SaveOutcome::Saved);
    // Three headings, two files and three totals make 8. The assertion stops the test before a
    // shorter list is indexed.
    ASSERT_EQ(run.rows.size(), 8u);
    EXPECT_EQ(run.rows[2].cells[0], "main.c");
    const std::string saved = ReadFile(target + ".txt");
    EXPECT_EQ(saved.rfind("Solution Name: demo \n", 0), 0u) << saved;
    EXPECT_NE(saved.find("main.c                        5       4       1       2       8       0.80 \n"),
              std::string::npos)
        << saved;
    EXPECT_TRUE(saved.ends_with("Comment Ratio (CMR)"));
    EXPECT_FALSE(Exists(report));
    ASSERT_EQ(ui.Shown().size(), 4u);
    EXPECT_EQ(ui.Shown()[1].kind, ui::PromptKind::Help);
    EXPECT_NE(ui.Shown()[1].text.find("code_line_calculator.htm"), std::string::npos);
    EXPECT_EQ(ui.Shown()[2].kind, ui::PromptKind::SaveFile);
    EXPECT_EQ(ui.Shown()[2].title, "保存文件");
    // This is the name proposed to the user; the script answers with another one.
    EXPECT_EQ(ui.Shown()[2].text, "demo-linecount.txt");
    EXPECT_EQ(ui.Shown()[3].kind, ui::PromptKind::ShellOpen);
    EXPECT_EQ(ui.Shown()[3].text, target + ".txt");
}

TEST_F(Headless, AnExistingFileIsReplacedOnlyAfterTheCalculatorsOwnQuestion) {
    const std::string target = WriteFile("old.txt", "kept\n");
    // The first press takes SaveAs, No and CancelSave: after No the file is asked for again, and
    // cancelling that returns to the dialog. The second press takes SaveAs and Yes.
    ui.Script()
        .Dialog()
        .Press(kSaveField)
        .Press(kSaveField)
        .Done()
        .SaveAs(target)
        .GetAnswer(ui::Answer::No)
        .CancelSave()
        .SaveAs(target)
        .GetAnswer(ui::Answer::Yes);
    const CalculatorRun run = RunCalculatorWithoutWindows(Plan(), ui);

    EXPECT_EQ(run.save, SaveOutcome::Saved);
    std::size_t questions = 0;
    // Each comparison adds 0 or 1, so the sum is the number of message boxes.
    for (const ui::ShownPrompt &prompt : ui.Shown())
        questions += prompt.kind == ui::PromptKind::MessageBox;
    EXPECT_EQ(questions, 2u) << "asked once per choice, never again by the save dialog";
    EXPECT_NE(ReadFile(target), "kept\n");
}

TEST_F(Headless, SaveCancelledKeepsTheDialogAndTheReportUntilCancel) {
    // Cancel is the dialog's second step, while CancelSave answers the prompt raised by the first,
    // so CancelSave takes effect earlier although it is written last.
    ui.Script().Dialog().Press(kSaveField).Cancel().CancelSave();
    const CalculatorRun run = RunCalculatorWithoutWindows(Plan(), ui);
    EXPECT_EQ(run.result, ui::DialogResult::Cancel);
    EXPECT_EQ(run.save, SaveOutcome::Cancelled);
    EXPECT_FALSE(Exists(report)) << "Cancel deletes it";
    EXPECT_EQ(NamesIn(Path("crossing")), (std::vector<std::string>{"crossing.vmproj", "notes.txt", "src"}));
}

TEST_F(Headless, WithoutAReportTheListIsEmptyAndSaveCannotBePressed) {
    CountPlan noReport = Plan();
    noReport.reportPath.clear();
    ui.Script().Dialog().Press(kSaveField).Cancel();
    EXPECT_THROW(RunCalculatorWithoutWindows(noReport, ui), ui::UnansweredPrompt);

    // OK (Return) on a dialog without a report does nothing: the dialog stays open.
    ui::ScriptedUi returned;
    // A new script keeps steps left from the run above out of this one. Ok has no effect, the
    // dialog still wants a step, and the exhausted script throws.
    returned.Script().Dialog().Ok();
    EXPECT_THROW(RunCalculatorWithoutWindows(noReport, returned), ui::UnansweredPrompt);
}

// Descriptions and patterns alternate between "|" marks, ";" separates patterns, and "||" ends the
// string. "Sources|*.c;*.h|All|*||" gives two filters, the first with two patterns.
TEST(SaveFilter, TheDialogsFilterStringBecomesTheUiLayersFilters) {
    const std::vector<ui::FileFilter> filters = FileFilters("Text file|*.txt||");
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].description, "Text file");
    EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.txt"});
    const std::vector<ui::FileFilter> two = FileFilters("Sources|*.c;*.h|All|*||");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].patterns, (std::vector<std::string>{"*.c", "*.h"}));
    EXPECT_EQ(two[1].description, "All");
}

} // namespace
} // namespace velmora::lumbrix::linecount
