// Save: what it asks, what it refuses and what it leaves when it cannot save.
#include <gtest/gtest.h>

#include "calculator_fixture.h"

namespace velmora::lumbrix::linecount {
namespace {

class Save : public testing::FolderFixture {
  protected:
    Save() {
        source_ = WriteFile("p/a.c", "a; // b\n");
        std::filesystem::create_directories(Path("out"));
        // Built here and not as a plain member, because the plan needs files that are already on
        // disk. p.vmproj is listed as a solution file but never written, for the case of a project
        // file that does not exist yet.
        calculator_ = std::make_unique<CodeLineCalculator>(
            CountPlan{"demo", Path("p/$PrjCL.txt"), {{"P", {source_}}}, {Path("p/p.vmproj"), source_}});
        CountToEnd(*calculator_);
        // Has to come after the count has ended and before any Save, since a successful Save
        // deletes the file.
        report_ = ReadFile(Path("p/$PrjCL.txt"));
    }

    SaveOutcome SaveReport() { return calculator_->Save(prompt_, shell_, messages_); }

    // The dialog is still open with its report, and nothing was saved anywhere.
    void ExpectNothingSaved() {
        EXPECT_FALSE(calculator_->IsClosed());
        EXPECT_TRUE(calculator_->CanSave());
        EXPECT_EQ(ReadFile(Path("p/$PrjCL.txt")), report_);
        // Also shows that the listed but missing p.vmproj was not created.
        EXPECT_EQ(NamesIn(Path("p")), (std::vector<std::string>{"$PrjCL.txt", "a.c"}));
        EXPECT_TRUE(NamesIn(Path("out")).empty());
        EXPECT_TRUE(shell_.opened.empty());
    }

    std::string source_;
    std::string report_;
    // Destroyed before the base fixture removes the folder, so the calculator can still delete its
    // report there.
    std::unique_ptr<CodeLineCalculator> calculator_;
    testing::ScriptedPrompt prompt_;
    testing::RecordingShell shell_;
    testing::ScriptedMessages messages_;
};

TEST_F(Save, CancelledWritesNothingAndTheDialogStays) {
    // No answer is queued, so the first question already counts as cancelled.
    EXPECT_EQ(SaveReport(), SaveOutcome::Cancelled);
    EXPECT_EQ(prompt_.requests.size(), 1u);
    EXPECT_TRUE(messages_.errors.empty());
    ExpectNothingSaved();
}

// Each refused choice is explained and the save dialog comes back with it; cancelled then,
// nothing is written.
struct RefusalCase {
    std::string name;
    std::string chosen; // below the fixture's folder
    // "@" stands for the fixture's root folder and is filled in by the test.
    std::string message;
};
void PrintTo(const RefusalCase &c, std::ostream *out) {
    *out << c.name;
}

class SaveRefusal : public Save, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SaveRefusal, ExplainsAndAsksAgain) {
    const RefusalCase &c = GetParam();
    // One answer only: the first question takes it and it is refused, the second finds the queue
    // empty and cancels. Hence one error, two requests and the outcome Cancelled, not Failed.
    prompt_.answers = {Path(c.chosen)};
    EXPECT_EQ(SaveReport(), SaveOutcome::Cancelled);
    ASSERT_EQ(messages_.errors.size(), 1u);
    std::string message = c.message;
    // The root's name holds the process id and a serial number, so the expected text can only be
    // completed at run time: "@/out" becomes the full path of the folder out.
    for (std::size_t at; (at = message.find("@")) != std::string::npos;)
        message.replace(at, 1, root_.string());
    EXPECT_EQ(messages_.errors[0], "Code Line Calculator: " + message);
    ASSERT_EQ(prompt_.requests.size(), 2u);
    // The refused path comes back in full as the suggested name, so the user can correct it
    // instead of typing it again.
    EXPECT_EQ(prompt_.requests[1].defaultName, Path(c.chosen));
    EXPECT_EQ(ReadFile(source_), "a; // b\n");
    ExpectNothingSaved();
}

// The cases differ in what gives the choice away. "out/../p/./a.c" names p/a.c in another
// spelling, so comparing the plain strings would let it through; the message still quotes the path
// as it was chosen.
INSTANTIATE_TEST_SUITE_P(
    Calculator, SaveRefusal,
    ::testing::Values(
        RefusalCase{"FolderMissing", "gone/count.txt", "The folder \"@/gone\" does not exist."},
        RefusalCase{"AFolder", "out", "\"@/out\" is a folder."},
        RefusalCase{"TheReportItself", "p/$PrjCL.txt",
                    "\"@/p/$PrjCL.txt\" is the report itself, which is deleted once it is saved. Choose "
                    "another file."},
        RefusalCase{"AProjectFile", "p/a.c",
                    "\"@/p/a.c\" is a file of the solution; the line count is not saved over it. Choose "
                    "another file."},
        // A file of the solution that does not exist yet is never created either.
        RefusalCase{"AMissingProjectFile", "p/p.vmproj",
                    "\"@/p/p.vmproj\" is a file of the solution; the line count is not saved over it. Choose "
                    "another file."},
        RefusalCase{
            "AProjectFileBySpelling", "out/../p/./a.c",
            "\"@/out/../p/./a.c\" is a file of the solution; the line count is not saved over it. Choose "
            "another file."}),
    [](const auto &info) { return info.param.name; });

TEST_F(Save, AProjectFileReachedThroughALinkIsRefused) {
    // The link's own path is not among the solution's files, only its target is, so the refusal
    // depends on following the link. ExpectNothingSaved does not fit here, because link.c itself
    // is in the folder it expects to be empty.
    std::filesystem::create_symlink(source_, Path("out/link.c"));
    prompt_.answers = {Path("out/link.c")};
    EXPECT_EQ(SaveReport(), SaveOutcome::Cancelled);
    EXPECT_EQ(messages_.errors.size(), 1u);
    EXPECT_EQ(ReadFile(source_), "a; // b\n");
}

TEST_F(Save, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    const std::string kept = WriteFile("out/count.txt", "older\n");
    // The first "no" leads back to the save dialog, which gives the same path again, and the "yes"
    // then replaces the file. That makes two questions and two requests for one Save.
    prompt_.answers = {kept, kept};
    messages_.answers = {false, true};
    EXPECT_EQ(SaveReport(), SaveOutcome::Saved);
    EXPECT_EQ(messages_.questions,
              (std::vector<std::string>(2, "Code Line Calculator: \"" + kept +
                                               "\" already exists.\nDo you want to replace it?")));
    EXPECT_EQ(prompt_.requests.size(), 2u);
    // The copy goes on with the note, so only its beginning is compared with the report; "older"
    // must be gone from there.
    EXPECT_EQ(ReadFile(kept).substr(0, report_.size()), report_);
    EXPECT_EQ(NamesIn(Path("out")), std::vector<std::string>{"count.txt"});
    EXPECT_EQ(shell_.opened, std::vector<std::string>{kept});
}

TEST_F(Save, TheDefaultExtensionGoesOnlyOnANameWithoutOne) {
    // The name already has an extension, so it stays count.log and does not become count.log.txt.
    prompt_.answers = {Path("out/count.log")};
    EXPECT_EQ(SaveReport(), SaveOutcome::Saved);
    EXPECT_EQ(NamesIn(Path("out")), std::vector<std::string>{"count.log"});
}

TEST_F(Save, AFileThatCannotBeWrittenIsReportedAndTheReportStays) {
    // /proc exists, so the folder check passes, but Linux lets nobody create a file there, not
    // even the superuser. The error therefore comes from the writing itself, which ends in Failed
    // without a second question.
    prompt_.answers = {"/proc/linecount.txt"};
    EXPECT_EQ(SaveReport(), SaveOutcome::Failed);
    ASSERT_EQ(messages_.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests a prefix. The system's
    // reason after the colon is left open.
    EXPECT_EQ(messages_.errors[0].rfind("Code Line Calculator: The line count could not be saved to "
                                        "\"/proc/linecount.txt\": ",
                                        0),
              0u)
        << messages_.errors[0];
    ExpectNothingSaved();
}

TEST_F(Save, AReportDeletedMeanwhileIsReportedAndNothingIsWritten) {
    // Takes the report away between the count and Save. ExpectNothingSaved cannot be used, as it
    // wants the report still there, so the test checks the empty folder and the open dialog
    // itself.
    std::filesystem::remove(Path("p/$PrjCL.txt"));
    prompt_.answers = {Path("out/count.txt")};
    EXPECT_EQ(SaveReport(), SaveOutcome::Failed);
    EXPECT_EQ(messages_.errors,
              std::vector<std::string>{"Code Line Calculator: The report \"" + Path("p/$PrjCL.txt") +
                                       "\" cannot be read: No such file or directory."});
    EXPECT_TRUE(NamesIn(Path("out")).empty());
    EXPECT_FALSE(calculator_->IsClosed());
}

TEST_F(Save, NotOfferedAfterTheDialogClosed) {
    calculator_->Cancel();
    // The waiting answer would let a wrongly offered Save write a file; the empty request list
    // shows that the prompt was never reached.
    prompt_.answers = {Path("out/count.txt")};
    EXPECT_EQ(SaveReport(), SaveOutcome::NotAvailable);
    EXPECT_TRUE(prompt_.requests.empty());
    EXPECT_FALSE(Exists(Path("p/$PrjCL.txt")));
}

} // namespace
} // namespace velmora::lumbrix::linecount
