// The request worker: what it answers itself, what it leaves unanswered, and what it hands to
// the generator.
#include <gmock/gmock.h>

#include "lumbrix_request_worker.h"
#include "solution_fixture.h"

namespace velmora::lumbrix {
namespace {

using ::testing::ElementsAre;
using ::testing::Return;

class MockGenerator : public GeneratorRequests {
public:
    MOCK_METHOD(std::int32_t, editEventHdlDec,
                (const std::string &, const std::string &, const std::string &, const std::string &,
                 const std::string &, const std::string &, const std::string &, const std::string &),
                (override));
    MOCK_METHOD(void, createServiceFile, (const std::string &), (override));
    MOCK_METHOD(std::int32_t, changeDefaultState,
                (const std::string &, const std::string &, const std::string &, const std::string &), (override));
    MOCK_METHOD(EventIdList, getEventIdList, (const std::string &, const std::vector<std::string> &), (override));
    MOCK_METHOD(std::int32_t, createAppFiles,
                (const std::string &, const std::string &, const std::string &, const std::string &), (override));
    MOCK_METHOD(std::int32_t, checkAddAppAtomic, (const std::string &, const std::string &), (override));
    MOCK_METHOD(std::int32_t, checkAddStateAtomic,
                (const std::string &, const std::string &, const std::string &, const std::string &,
                 const std::string &, const std::string &, std::uint32_t, const std::string &, const std::string &),
                (override));
    MOCK_METHOD(std::int32_t, checkDelStateAtomic,
                (const std::vector<std::string> &, const std::vector<std::string> &, const std::string &,
                 const std::string &, const std::string &, const std::string &),
                (override));
    MOCK_METHOD(std::int32_t, checkAddEventAtomic,
                (const std::string &, const std::string &, const std::string &, const std::string &,
                 const std::string &, const std::string &, const std::string &),
                (override));
    MOCK_METHOD(std::int32_t, checkDelEventAtomic,
                (const std::string &, const std::string &, const std::string &, const std::string &,
                 const std::string &, const std::string &),
                (override));
    MOCK_METHOD(std::int32_t, checkMoveStateAtomic,
                (const std::string &, const std::string &, const std::string &, const std::string &,
                 const std::string &, const std::string &, std::uint32_t),
                (override));
};

class RequestWorker : public testing::SolutionFixture {
protected:
    ::testing::StrictMock<MockGenerator> generator;
    LumbrixRequestWorker worker{services, generator};
};

TEST_F(RequestWorker, ProjectScopedRequestsGiveNothingForAnUnknownProject) {
    addProject("App");
    EXPECT_EQ(worker.GetProjectFileList("Other"), std::nullopt);
    EXPECT_EQ(worker.AddSrcHdrFilesToPrj("Other", "a.c", "a.h", ""), std::nullopt);
    EXPECT_EQ(worker.DelSrcHdrFilesFromPrj("Other", "a.c", "a.h"), std::nullopt);

    EXPECT_EQ(worker.GetProjectFileList("app"), ramulo::NameList{});
    EXPECT_EQ(worker.AddSrcHdrFilesToPrj("app", writeFile("App/a.c"), writeFile("App/a.h"), ""), 1);
    EXPECT_EQ(worker.GetProjectFileList("App"), (ramulo::NameList{path("App/a.h"), path("App/a.c")}));
    EXPECT_EQ(worker.DelSrcHdrFilesFromPrj("App", path("App/a.c"), path("App/a.h")), 1);
    EXPECT_EQ(worker.GetProjectFileList("App"), ramulo::NameList{});
}

TEST_F(RequestWorker, AnswersQuestionsAboutTheIde) {
    addProject("App");
    EXPECT_EQ(worker.GetSlnName(), "demo");
    EXPECT_EQ(worker.GetProjectList(), ramulo::NameList{"App"});
    EXPECT_EQ(worker.GetProjectDir("App"), path("App"));
    EXPECT_EQ(worker.IsDebuggerActive(), 0);
    EXPECT_EQ(worker.ExecuteCommand("File.SaveAll"), 1);
    EXPECT_EQ(worker.OpenFile(path("missing.c")), 0);
    EXPECT_EQ(worker.IsFileOpen(path("missing.c")), 0);
    EXPECT_EQ(worker.OpenFileAndMoveLineTo(writeFile("a.c", "x\n"), 0xFFFFFFFFu), 1);
}

TEST_F(RequestWorker, ParseCommentStateClassifiesInPlace) {
    std::uint32_t lineCounter = 4;
    EXPECT_EQ(worker.ParseCommentState("#define A \\", 0, nullptr, &lineCounter), 1);
    EXPECT_EQ(lineCounter, 5u);
    std::uint32_t counters[4] = {};
    EXPECT_EQ(worker.ParseCommentState("x; // c", 0, counters, &lineCounter), 0);
    EXPECT_THAT(counters, ElementsAre(1u, 1u, 1u, 0u));
    EXPECT_EQ(lineCounter, 5u);
}

TEST_F(RequestWorker, OutputPaneRequests) {
    worker.OutPutStringToPane("line");
    ASSERT_NE(services.outputPane().pane(), nullptr);
    EXPECT_EQ(services.outputPane().pane()->text(), "line\n");
    worker.CleanPane();
    EXPECT_EQ(services.outputPane().pane()->text(), "");
}

TEST_F(RequestWorker, GeneratorRequestsGoToTheGeneratorWithTheirArguments) {
    EXPECT_CALL(generator, checkAddStateAtomic("s.c", "s.h", "On", "Lamp", "Lamp", "", 2u, "OnEntry", "NULL"))
        .WillOnce(Return(1));
    EXPECT_EQ(worker.CheckAddStateAtomic("s.c", "s.h", "On", "Lamp", "Lamp", "", 2, "OnEntry", "NULL"), 1);

    EXPECT_CALL(generator, checkDelStateAtomic(std::vector<std::string>{"On", "Off"},
                                               std::vector<std::string>{"OnEntry"}, "s.h", "s.c", "Lamp", "Lamp"))
        .WillOnce(Return(0));
    EXPECT_EQ(worker.CheckDelStateAtomic({"On", "Off"}, {"OnEntry"}, "s.h", "s.c", "Lamp", "Lamp"), 0);

    EXPECT_CALL(generator, getEventIdList("Events.h", std::vector<std::string>{"OLD"}))
        .WillOnce(Return(GeneratorRequests::EventIdList{1, {"EV_A", "EV_B"}}));
    const ramulo::EventIdListAnswer ids = worker.GetEventIdList("Events.h", {"OLD"});
    EXPECT_EQ(ids.isOk, 1);
    EXPECT_EQ(ids.ids, (ramulo::NameList{"EV_A", "EV_B"}));

    EXPECT_CALL(generator, createServiceFile("Events.h"));
    worker.CreateServiceFile("Events.h");
    EXPECT_CALL(generator, createAppFiles("App", "Lamp", "NULL", "LampExit")).WillOnce(Return(1));
    EXPECT_EQ(worker.CreateAppFiles("App", "Lamp", "NULL", "LampExit"), 1);
    EXPECT_CALL(generator, checkAddAppAtomic("App", "Lamp")).WillOnce(Return(1));
    EXPECT_EQ(worker.CheckAddAppAtomic("App", "Lamp"), 1);
    EXPECT_CALL(generator, changeDefaultState("s.c", "Lamp", "Lamp", "Off")).WillOnce(Return(1));
    EXPECT_EQ(worker.ChangeDefaultState("s.c", "Lamp", "Lamp", "Off"), 1);
    EXPECT_CALL(generator, checkAddEventAtomic("s.c", "s.h", "Lamp", "On", "Off", "EV_A", "act")).WillOnce(Return(1));
    EXPECT_EQ(worker.CheckAddEventAtomic("s.c", "s.h", "Lamp", "On", "Off", "EV_A", "act"), 1);
    EXPECT_CALL(generator, checkDelEventAtomic("s.c", "s.h", "Lamp", "On", "EV_A", "act")).WillOnce(Return(1));
    EXPECT_EQ(worker.CheckDelEventAtomic("s.c", "s.h", "Lamp", "On", "EV_A", "act"), 1);
    EXPECT_CALL(generator, editEventHdlDec("s.c", "s.h", "Lamp", "On", "EV_A", "EV_B", "", "NULL")).WillOnce(Return(1));
    EXPECT_EQ(worker.EditEventHdlDec("s.c", "s.h", "Lamp", "On", "EV_A", "EV_B", "", "NULL"), 1);
    EXPECT_CALL(generator, checkMoveStateAtomic("s.c", "s.h", "On", "Lamp", "", "Lamp", 3u)).WillOnce(Return(1));
    EXPECT_EQ(worker.CheckMoveStateAtomic("s.c", "s.h", "On", "Lamp", "", "Lamp", 3), 1);
}

}  // namespace
}  // namespace velmora::lumbrix
