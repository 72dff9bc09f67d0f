// The request worker: what it answers itself, what it leaves unanswered, and what the
// generator's requests it calls do in the IDE's documents.
#include <gmock/gmock.h>

#include "ide/document.h"
#include "ide/documents.h"
#include "lumbrix/services/lumbrix_request_worker.h"
#include "solution_fixture.h"

namespace velmora::lumbrix {
namespace {

using ::testing::ElementsAre;

// The worker is built on the services of the base fixture, which are constructed before it and
// destroyed after it, so it can use them throughout a test.
class RequestWorker : public testing::SolutionFixture {
  protected:
    LumbrixRequestWorker worker{services};
};

// No answer at all (nullopt) means the project is unknown; an empty list means the project is
// there but has no files. Callers can tell the two apart.
TEST_F(RequestWorker, ProjectScopedRequestsGiveNothingForAnUnknownProject) {
    AddProject("App");
    EXPECT_EQ(worker.GetProjectFileList("Other"), std::nullopt);
    EXPECT_EQ(worker.AddSrcHdrFilesToPrj("Other", "a.c", "a.h", ""), std::nullopt);
    EXPECT_EQ(worker.DelSrcHdrFilesFromPrj("Other", "a.c", "a.h"), std::nullopt);

    EXPECT_EQ(worker.GetProjectFileList("app"), velmora::ramulo::NameList{});
    EXPECT_EQ(worker.AddSrcHdrFilesToPrj("app", WriteFile("App/a.c"), WriteFile("App/a.h"), ""), 1);
    EXPECT_EQ(worker.GetProjectFileList("App"),
              (velmora::ramulo::NameList{Path("App/a.h"), Path("App/a.c")}));
    EXPECT_EQ(worker.DelSrcHdrFilesFromPrj("App", Path("App/a.c"), Path("App/a.h")), 1);
    EXPECT_EQ(worker.GetProjectFileList("App"), velmora::ramulo::NameList{});
}

TEST_F(RequestWorker, AnswersQuestionsAboutTheIde) {
    AddProject("App");
    EXPECT_EQ(worker.GetSlnName(), "demo");
    EXPECT_EQ(worker.GetProjectList(), velmora::ramulo::NameList{"App"});
    EXPECT_EQ(worker.GetProjectDir("App"), Path("App"));
    EXPECT_EQ(worker.IsDebuggerActive(), 0);
    EXPECT_EQ(worker.ExecuteCommand("File.SaveAll"), 1);
    // A missing file is answered with 0, unlike an unknown project, which gets no answer.
    EXPECT_EQ(worker.OpenFile(Path("missing.c")), 0);
    EXPECT_EQ(worker.IsFileOpen(Path("missing.c")), 0);
    // The keep-caret value also works for a file that wasn't open before.
    EXPECT_EQ(worker.OpenFileAndMoveLineTo(WriteFile("a.c", "x\n"), 0xFFFFFFFFu), 1);
}

TEST_F(RequestWorker, ParseCommentStateClassifiesInPlace) {
    std::uint32_t lineCounter = 4;
    // The line ends in a backslash, so the line counter goes from 4 to 5. No counter array is
    // passed for it.
    EXPECT_EQ(worker.ParseCommentState("#define A \\", 0, nullptr, &lineCounter).isOk, 1);
    EXPECT_EQ(lineCounter, 5u);
    std::uint32_t counters[4] = {};
    // With no backslash at the end the answer is 0 and the line counter stays at 5, while the
    // caller's own array is filled in.
    EXPECT_EQ(worker.ParseCommentState("x; // c", 0, counters, &lineCounter),
              (velmora::ramulo::ParseCommentStateAnswer{0, counters, &lineCounter}));
    EXPECT_THAT(counters, ElementsAre(1u, 1u, 1u, 0u));
    EXPECT_EQ(lineCounter, 5u);
}

TEST_F(RequestWorker, OutputPaneRequests) {
    worker.OutPutStringToPane("line");
    ASSERT_NE(services.GetOutputPane().Pane(), nullptr);
    EXPECT_EQ(services.GetOutputPane().Pane()->Text(), "line\n");
    worker.CleanPane();
    EXPECT_EQ(services.GetOutputPane().Pane()->Text(), "");
}

TEST_F(RequestWorker, GeneratorRequestsCarryTheirArgumentsIntoTheIdesDocuments) {
    AddProject("App");
    EXPECT_EQ(worker.CheckAddAppAtomic("App", "Lamp"), 1);
    // "NULL" is passed as text, not as a null pointer.
    EXPECT_EQ(worker.CreateAppFiles("App", "Lamp", "NULL", "NULL"), 1);
    const std::string source = Path("App/Lamp.cpp"), header = Path("App/Lamp.h");
    // Creating the files also puts them in the project, so no separate add request follows.
    EXPECT_EQ(worker.GetProjectFileList("App"), (velmora::ramulo::NameList{header, source}));

    EXPECT_EQ(worker.CheckAddStateAtomic(source, header, "Off", "Lamp", "Lamp", "", 0, "NULL", "NULL"), 1);
    ide::Document *h = ide.GetDocuments().Find(header);
    ide::Document *s = ide.GetDocuments().Find(source);
    // The test never opened these files itself; the request left both open as documents, and its
    // edits are in them, not yet saved.
    ASSERT_NE(h, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(h->Text().find("SME_STATE_DECLARE(Off)"), std::string::npos);
    EXPECT_NE(s->Text().find("SME_STATE(Lamp,Off,"), std::string::npos);
    EXPECT_FALSE(h->Saved());
    // The request was one undo step in each document.
    ASSERT_TRUE(h->Undo());
    ASSERT_TRUE(s->Undo());
    EXPECT_EQ(h->Text().find("SME_STATE_DECLARE(Off)"), std::string::npos);
    EXPECT_EQ(s->Text().find("SME_STATE(Lamp,Off,"), std::string::npos);
    // Nothing has been shown up to here, so a box found after the next request must come from that
    // request.
    EXPECT_TRUE(messages.boxes.empty());

    // A request on files that are not there is refused with a message box.
    EXPECT_EQ(worker.CheckAddEventAtomic(Path("App/None.cpp"), Path("App/None.h"), "None", "None", "", "EV_A",
                                         "NULL"),
              0);
    EXPECT_FALSE(messages.boxes.empty());

    const std::string events = Path("App/Events.h");
    worker.CreateServiceFile(events);
    EXPECT_FALSE(ReadFile(events).empty());
    // "OLD" is the caller's current list. The new service file can be read but yields no
    // identifiers, so the answer is an empty list and "OLD" is gone.
    const velmora::ramulo::EventIdListAnswer ids = worker.GetEventIdList(events, {"OLD"});
    EXPECT_EQ(ids.isOk, 1);
    EXPECT_EQ(ids.ids, velmora::ramulo::NameList{});
    // An unreadable file must not look like an empty one, or the caller would lose its
    // identifiers.
    const velmora::ramulo::EventIdListAnswer unreadable =
        worker.GetEventIdList(Path("App/Missing.h"), {"OLD"});
    EXPECT_EQ(unreadable.ids, velmora::ramulo::NameList{"OLD"}); // the current list comes back
}

} // namespace
} // namespace velmora::lumbrix
