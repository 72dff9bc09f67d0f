// The requests on the IDE layer: files created in a project of the open solution, edits in the
// IDE's documents that stay unsaved and go back with one undo.
#include <gtest/gtest.h>

#include <fstream>

#include "fake_project.h"
#include "ide/ide.h"
#include "recording_sink.h"
#include "velmora/generator/ide_generator_access.h"
#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator::testing {
namespace {

class IdeRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.write("demo.vmsln", "velmora solution 1\nproject device.vmproj\n");
        folder.write("device.vmproj", "velmora project 1\nname Device\n");
        ide.solution().open(folder.path("demo.vmsln"));
        ASSERT_TRUE(checkAddAppAtomic(access, sink, {"Device", "Lamp", "NULL", "NULL", 0}));
        ASSERT_TRUE(createAppFiles(access, sink, {"Device", "Lamp", "LampEntry", "NULL", 0}));
    }
    AddStateRequest addOff(std::string app = "Lamp") {
        return {
            folder.path("Lamp.cpp"), folder.path("Lamp.h"), "Off", app, app, "Off", 1, "OffEntry", "NULL"};
    }
    ide::Document &document(const std::string &name) { return *ide.documents().find(folder.path(name)); }

    FakeProject folder; // the solution's folder
    ide::Ide ide;
    IdeGeneratorAccess access{ide};
    RecordingSink sink;
};

TEST_F(IdeRequests, NewApplicationFilesJoinTheProject) {
    EXPECT_EQ(access.projectFiles("Device"),
              (std::vector<std::string>{folder.path("Lamp.cpp"), folder.path("Lamp.h")}));
    EXPECT_EQ(access.projectDirectory("Device"), folder.directory.string());
    EXPECT_FALSE(access.projectDirectory("Other"));
    EXPECT_FALSE(checkAddAppAtomic(access, sink, {"Device", "lamp", "NULL", "NULL", 0}));
    EXPECT_EQ(sink.messages, std::vector{appBox("A file with the name you specified already exists.")});
}

TEST_F(IdeRequests, EditsStayUnsavedAndOneUndoTakesTheRequestBack) {
    const std::string header = folder.read("Lamp.h"), source = folder.read("Lamp.cpp");
    {
        RequestUndoStep step(ide);
        ASSERT_TRUE(checkAddStateAtomic(access, sink, addOff()));
    }
    ide::Document &h = document("Lamp.h"), &s = document("Lamp.cpp");
    EXPECT_NE(h.text().find("\tSME_STATE_DECLARE(Off)\n"), std::string::npos);
    EXPECT_NE(s.text().find("\tSME_STATE(Lamp,Off,0,-1)\n"), std::string::npos);
    EXPECT_NE(s.text().find("\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,Off)\n"), std::string::npos);
    EXPECT_FALSE(h.saved());
    EXPECT_EQ(folder.read("Lamp.h"), header); // nothing written to disk

    ASSERT_TRUE(h.undo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(h.text(), header);
    EXPECT_EQ(s.text(), source);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(IdeRequests, RefusedRequestLeavesNothingToUndo) {
    EXPECT_FALSE(checkAddStateAtomic(access, sink, addOff("Ghost")));
    ide::Document &h = document("Lamp.h");
    EXPECT_TRUE(h.saved());
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(sink.messages.size(), 2u);
}

TEST_F(IdeRequests, SameResultAsTheEditorInMemory) {
    ASSERT_TRUE(checkAddStateAtomic(access, sink, addOff()));
    ASSERT_TRUE(checkAddEventAtomic(
        access, sink,
        {folder.path("Lamp.cpp"), folder.path("Lamp.h"), "Lamp", "Off", "", "EV_TICK", "Tick"}));
    ASSERT_TRUE(checkMoveStateAtomic(
        access, sink,
        {folder.path("Lamp.cpp"), folder.path("Lamp.h"), "Off", "Lamp", std::nullopt, "Lamp", 1}));

    MemoryTextDocuments memory;
    memory.add(folder.path("Lamp.h"), folder.read("Lamp.h"));
    memory.add(folder.path("Lamp.cpp"), folder.read("Lamp.cpp"));
    ASSERT_TRUE(checkAddStateAtomic(memory, sink, addOff()));
    ASSERT_TRUE(checkAddEventAtomic(
        memory, sink,
        {folder.path("Lamp.cpp"), folder.path("Lamp.h"), "Lamp", "Off", "", "EV_TICK", "Tick"}));
    ASSERT_TRUE(checkMoveStateAtomic(
        memory, sink,
        {folder.path("Lamp.cpp"), folder.path("Lamp.h"), "Off", "Lamp", std::nullopt, "Lamp", 1}));
    EXPECT_EQ(document("Lamp.h").text(), memory.find(folder.path("Lamp.h"))->text());
    EXPECT_EQ(document("Lamp.cpp").text(), memory.find(folder.path("Lamp.cpp"))->text());
    EXPECT_TRUE(sink.messages.empty());
}

// The adapter searches the editor buffer itself; it must find what the selection's own search finds.
TEST_F(IdeRequests, SearchesFindWhatTheSelectionFinds) {
    folder.write("find.txt", "ab ab\n\tabab\nx\nab");
    ide::Document &raw = *ide.itemOperations().openFile(folder.path("find.txt"));
    TextDocument &adapted = *access.open(folder.path("find.txt"));
    ide::TextSelection &s = raw.selection();
    const int lengths[] = {5, 5, 1, 2};
    for (const char *text : {"ab", "abab", "b a", "zz"}) {
        for (int line = 1; line <= 4; ++line) {
            for (int column = 1; column <= lengths[line - 1] + 1; ++column) {
                for (int kind = 0; kind < 6; ++kind) {
                    // Kinds 3 to 5 search from a selection of one character with the caret at its start.
                    auto place = [&] {
                        if (kind < 3 || column > lengths[line - 1]) return s.moveTo(line, column);
                        return s.moveTo(line, column + 1) && s.moveTo(line, column, true);
                    };
                    SCOPED_TRACE(std::string(text) + " from " + std::to_string(line) + ":" +
                                 std::to_string(column) + " kind " + std::to_string(kind));
                    ASSERT_TRUE(place());
                    const bool expected = kind % 3 == 0   ? s.findFromStart(text)
                                          : kind % 3 == 1 ? s.findForward(text)
                                                          : s.findBackward(text);
                    const int wantLine = s.currentLine(), wantColumn = s.currentColumn(),
                              wantAnchor = s.anchorColumn();
                    ASSERT_TRUE(place());
                    const bool found = kind % 3 == 0   ? adapted.findFromStart(text)
                                       : kind % 3 == 1 ? adapted.findForward(text)
                                                       : adapted.findBackward(text);
                    EXPECT_EQ(found, expected);
                    EXPECT_EQ(s.currentLine(), wantLine);
                    EXPECT_EQ(s.currentColumn(), wantColumn);
                    EXPECT_EQ(s.anchorColumn(), wantAnchor);
                }
            }
        }
    }
}

TEST_F(IdeRequests, EventIdsComeFromTheOpenDocument) {
    createServiceFile(sink, folder.path("Events.h"));
    ide::Document *events = ide.itemOperations().openFile(folder.path("Events.h"));
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->selection().findFromStart("\t/*}}SME_EVENT_ID_LIST_DECLARE*/"));
    ASSERT_TRUE(events->selection().moveTo(events->selection().currentLine(), 1));
    ASSERT_TRUE(events->selection().replace("\tEV_UNSAVED = 3,\n"));
    const EventIdListAnswer answer = getEventIdList(access, sink, folder.path("Events.h"), {});
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.ids, std::vector<std::string>{"EV_UNSAVED"});
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
