// The requests on the IDE layer: files created in a project of the open solution, edits in the
// IDE's documents that stay unsaved and go back with one undo.
#include <gtest/gtest.h>

#include <fstream>

#include "fake_project.h"
#include "ide/ide.h"
#include "recording_sink.h"
#include "lumbrix/generator/ide_generator_access.h"
#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator::testing {
namespace {

// Opens a solution with the project Device in a temporary folder and creates the files of the
// application Lamp in it. The order of the members matters: access refers to ide, so ide comes
// first, and folder is declared before both so that it is removed only after they are gone.
class IdeRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("demo.vmsln", "velmora solution 1\nproject device.vmproj\n");
        folder.Write("device.vmproj", "velmora project 1\nname Device\n");
        ide.GetSolution().Open(folder.Path("demo.vmsln"));
        // The check passes because no Lamp files exist yet, so it has to come before the files are
        // created.
        ASSERT_TRUE(CheckAddAppAtomic(access, sink, {"Device", "Lamp", "NULL", "NULL", 0}));
        ASSERT_TRUE(CreateAppFiles(access, sink, {"Device", "Lamp", "LampEntry", "NULL", 0}));
    }
    // The name in app is passed twice, so another name such as "Ghost" makes a request that does
    // not fit the files it points to.
    AddStateRequest AddOff(std::string app = "Lamp") {
        return {
            folder.Path("Lamp.cpp"), folder.Path("Lamp.h"), "Off", app, app, "Off", 1, "OffEntry", "NULL"};
    }
    // Dereferences the result of Find, so the document must already be open, for instance through
    // an earlier request.
    ide::Document &GetDocument(const std::string &name) {
        return *ide.GetDocuments().Find(folder.Path(name));
    }

    FakeProject folder; // the solution's folder
    ide::Ide ide;
    IdeGeneratorAccess access{ide};
    RecordingSink sink;
};

TEST_F(IdeRequests, NewApplicationFilesJoinTheProject) {
    EXPECT_EQ(access.ProjectFiles("Device"),
              (std::vector<std::string>{folder.Path("Lamp.cpp"), folder.Path("Lamp.h")}));
    EXPECT_EQ(access.ProjectDirectory("Device"), folder.directory.string());
    EXPECT_FALSE(access.ProjectDirectory("Other"));
    // The name differs from the existing Lamp files only in case and is refused all the same.
    EXPECT_FALSE(CheckAddAppAtomic(access, sink, {"Device", "lamp", "NULL", "NULL", 0}));
    EXPECT_EQ(sink.messages, std::vector{AppBox("A file with the name you specified already exists.")});
}

TEST_F(IdeRequests, EditsStayUnsavedAndOneUndoTakesTheRequestBack) {
    const std::string header = folder.Read("Lamp.h"), source = folder.Read("Lamp.cpp");
    {
        // The step ends with this block, before the undos below. It joins the edits of the
        // request, so one Undo per document takes back both the new tree line and the changed
        // default in Lamp.cpp.
        RequestUndoStep step(ide);
        ASSERT_TRUE(CheckAddStateAtomic(access, sink, AddOff()));
    }
    ide::Document &h = GetDocument("Lamp.h"), &s = GetDocument("Lamp.cpp");
    EXPECT_NE(h.Text().find("\tSME_STATE_DECLARE(Off)\n"), std::string::npos);
    EXPECT_NE(s.Text().find("\tSME_STATE(Lamp,Off,0,-1)\n"), std::string::npos);
    EXPECT_NE(s.Text().find("\tSME_STATE(Lamp,Lamp,SME_INVALID_STATE,Off)\n"), std::string::npos);
    EXPECT_FALSE(h.Saved());
    EXPECT_EQ(folder.Read("Lamp.h"), header); // nothing written to disk

    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(s.Undo());
    EXPECT_EQ(h.Text(), header);
    EXPECT_EQ(s.Text(), source);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(IdeRequests, RefusedRequestLeavesNothingToUndo) {
    EXPECT_FALSE(CheckAddStateAtomic(access, sink, AddOff("Ghost")));
    // The refused request has opened the document but not changed it: it still counts as saved and
    // has nothing to undo.
    ide::Document &h = GetDocument("Lamp.h");
    EXPECT_TRUE(h.Saved());
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(sink.messages.size(), 2u);
}

TEST_F(IdeRequests, SameResultAsTheEditorInMemory) {
    ASSERT_TRUE(CheckAddStateAtomic(access, sink, AddOff()));
    ASSERT_TRUE(CheckAddEventAtomic(
        access, sink,
        {folder.Path("Lamp.cpp"), folder.Path("Lamp.h"), "Lamp", "Off", "", "EV_TICK", "Tick"}));
    ASSERT_TRUE(CheckMoveStateAtomic(
        access, sink,
        {folder.Path("Lamp.cpp"), folder.Path("Lamp.h"), "Off", "Lamp", std::nullopt, "Lamp", 1}));

    MemoryTextDocuments memory;
    // The edits made through the IDE are unsaved, so the disk still holds the files as created.
    // The documents in memory thus start from the same text as the IDE's did.
    memory.Add(folder.Path("Lamp.h"), folder.Read("Lamp.h"));
    memory.Add(folder.Path("Lamp.cpp"), folder.Read("Lamp.cpp"));
    ASSERT_TRUE(CheckAddStateAtomic(memory, sink, AddOff()));
    ASSERT_TRUE(CheckAddEventAtomic(
        memory, sink,
        {folder.Path("Lamp.cpp"), folder.Path("Lamp.h"), "Lamp", "Off", "", "EV_TICK", "Tick"}));
    ASSERT_TRUE(CheckMoveStateAtomic(
        memory, sink,
        {folder.Path("Lamp.cpp"), folder.Path("Lamp.h"), "Off", "Lamp", std::nullopt, "Lamp", 1}));
    // Compares the whole texts after the same three requests, adding a state, adding an event and
    // moving the state, so a difference in blanks or order would show as well.
    EXPECT_EQ(GetDocument("Lamp.h").Text(), memory.Find(folder.Path("Lamp.h"))->Text());
    EXPECT_EQ(GetDocument("Lamp.cpp").Text(), memory.Find(folder.Path("Lamp.cpp"))->Text());
    EXPECT_TRUE(sink.messages.empty());
}

// The adapter searches the editor buffer itself; it must find what the selection's own search finds.
TEST_F(IdeRequests, SearchesFindWhatTheSelectionFinds) {
    // The text has two matches on one line, matches that touch, a line without a match and a last
    // line without a line break.
    folder.Write("find.txt", "ab ab\n\tabab\nx\nab");
    ide::Document &raw = *ide.GetItemOperations().OpenFile(folder.Path("find.txt"));
    // Both names lead to the same open document, so a search through the adapter moves the
    // selection that s refers to.
    TextDocument &adapted = *access.Open(folder.Path("find.txt"));
    ide::TextSelection &s = raw.Selection();
    // The lengths of the four lines, with the tab counted as one character. The columns tried run
    // to one past the length, the position after the last character.
    const int lengths[] = {5, 5, 1, 2};
    for (const char *text : {"ab", "abab", "b a", "zz"}) {
        for (int line = 1; line <= 4; ++line) {
            for (int column = 1; column <= lengths[line - 1] + 1; ++column) {
                // The remainder of kind by 3 picks the search: from the start, forward or
                // backward. Kind 4, for example, searches forward from a selection.
                for (int kind = 0; kind < 6; ++kind) {
                    // Kinds 3 to 5 search from a selection of one character with the caret at its start.
                    auto place = [&] {
                        // After the last character there is nothing to select, so kinds 3 to 5 use
                        // a plain caret there.
                        if (kind < 3 || column > lengths[line - 1]) return s.MoveTo(line, column);
                        // Moves past the character first and then extends back, which leaves the
                        // anchor at column + 1 and the caret at column.
                        return s.MoveTo(line, column + 1) && s.MoveTo(line, column, true);
                    };
                    SCOPED_TRACE(std::string(text) + " from " + std::to_string(line) + ":" +
                                 std::to_string(column) + " kind " + std::to_string(kind));
                    ASSERT_TRUE(place());
                    const bool expected = kind % 3 == 0   ? s.FindFromStart(text)
                                          : kind % 3 == 1 ? s.FindForward(text)
                                                          : s.FindBackward(text);
                    // Kept before the second search, which starts by moving the same selection.
                    // The position is compared even when nothing was found, so a failed search has
                    // to leave the same selection too.
                    const int wantLine = s.CurrentLine(), wantColumn = s.CurrentColumn(),
                              wantAnchor = s.AnchorColumn();
                    ASSERT_TRUE(place());
                    const bool found = kind % 3 == 0   ? adapted.FindFromStart(text)
                                       : kind % 3 == 1 ? adapted.FindForward(text)
                                                       : adapted.FindBackward(text);
                    EXPECT_EQ(found, expected);
                    EXPECT_EQ(s.CurrentLine(), wantLine);
                    EXPECT_EQ(s.CurrentColumn(), wantColumn);
                    EXPECT_EQ(s.AnchorColumn(), wantAnchor);
                }
            }
        }
    }
}

TEST_F(IdeRequests, EventIdsComeFromTheOpenDocument) {
    CreateServiceFile(sink, folder.Path("Events.h"));
    ide::Document *events = ide.GetItemOperations().OpenFile(folder.Path("Events.h"));
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->Selection().FindFromStart("\t/*}}SME_EVENT_ID_LIST_DECLARE*/"));
    // Goes to column 1 of the closing marker's line and drops the selection, so Replace inserts
    // the new line in front of the marker instead of overwriting it.
    ASSERT_TRUE(events->Selection().MoveTo(events->Selection().CurrentLine(), 1));
    ASSERT_TRUE(events->Selection().Replace("\tEV_UNSAVED = 3,\n"));
    // The file on disk still has an empty list, so EV_UNSAVED can only come from the open
    // document.
    const EventIdListAnswer answer = GetEventIdList(access, sink, folder.Path("Events.h"), {});
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.ids, std::vector<std::string>{"EV_UNSAVED"});
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
