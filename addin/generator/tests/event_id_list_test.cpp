// Reading the event identifiers of a list file, from its open document and from the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "fake_project.h"
#include "recording_sink.h"
#include "lumbrix/generator/event_id_list.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"
#include "vtesting/memory_text_document.h"

namespace velmora::lumbrix::generator::testing {
namespace {

using Ids = std::vector<std::string>;

// Builds a list file by inserting the region just before the tab and closing marker of the
// generated text. A region therefore has to end with a line break, unless it is empty, or the
// closing marker would share its last line. If the tab and marker were not found, insert would
// throw for the npos position.
std::string ListFile(const std::string &region) {
    std::string text = EventIdFileText("Events.h");
    const std::string close = "\t" + std::string(marker::kEventIdClose);
    return text.insert(text.find(close), region);
}

// Holds two expected lists for one region, because the reader of open documents and the reader of
// files treat blanks inside an identifier differently.
struct ParseCase {
    const char *name;
    const char *region;
    Ids inEditor;
    Ids onDisk;
};

// Values after "=" are dropped by both readers, so "EV_B = 0x10 ," gives EV_B. Only "EV A"
// separates them: the editor answers EVA, the disk EV A. A backslash at a line's end joins the
// next line, which makes EV_LONG out of two pieces but also draws EV_GONE into the comment above
// it. An unclosed block comment swallows the rest of the region.
const ParseCase kParseCases[] = {
    {"initializer and three lines",
     "\tEV_A = 1,\n\tEV_B,\n\tEV_C\n",
     {"EV_A", "EV_B", "EV_C"},
     {"EV_A", "EV_B", "EV_C"}},
    {"trailing comma", "\tEV_A,\n\tEV_B,\n", {"EV_A", "EV_B"}, {"EV_A", "EV_B"}},
    {"line comment", "\tEV_A, // the first\n\tEV_B\n", {"EV_A", "EV_B"}, {"EV_A", "EV_B"}},
    {"continued line comment",
     "\tEV_A, // drops \\\n\tEV_GONE,\n\tEV_B\n",
     {"EV_A", "EV_B"},
     {"EV_A", "EV_B"}},
    {"continued enumerator", "\tEV_LO\\\nNG,\n\tEV_B\n", {"EV_LONG", "EV_B"}, {"EV_LONG", "EV_B"}},
    {"block comments", "\t/* EV_X, */ EV_A, /* two\n lines, */ EV_B\n", {"EV_A", "EV_B"}, {"EV_A", "EV_B"}},
    {"blanks inside a piece", "\tEV A,\n\tEV_B = 0x10 ,\n", {"EVA", "EV_B"}, {"EV A", "EV_B"}},
    {"unclosed block comment", "\tEV_A, /* never closed\n\tEV_B,\n", {"EV_A"}, {"EV_A"}},
    {"empty", "", {}, {}},
};

TEST(EventIdList, ParsesTheRegionInTheEditorAndOnDisk) {
    for (const ParseCase &c : kParseCases) {
        const std::string text = ListFile(c.region);
        MemoryTextDocuments documents;
        documents.Add("/p/Events.h", text);
        RecordingSink sink;
        // The path differs in case from the document that was added, so the open document has to
        // be found regardless of case. The list passed in, "old", must not come back, not even for
        // the empty region.
        const EventIdListAnswer inEditor = GetEventIdList(documents, sink, "/p/EVENTS.H", {"old"});
        EXPECT_TRUE(inEditor.ok) << c.name;
        EXPECT_EQ(inEditor.ids, c.inEditor) << c.name;

        std::istringstream file(text);
        // A failed read becomes the list "failed", which no case expects, so a failure cannot pass
        // for the empty list.
        EXPECT_EQ(EventIdsOfFile(file).value_or(Ids{"failed"}), c.onDisk) << c.name;
        EXPECT_TRUE(sink.messages.empty()) << c.name;
    }
}

TEST(EventIdList, EditorFindsMarkersInsideLongerLinesTheDiskDoesNot) {
    // The opening marker follows "enum {" and the closing one is followed by "};". The editor
    // still finds both inside their lines, while the reader of files gives no list at all for the
    // same text.
    const std::string text =
        "enum { /*{{SME_EVENT_ID_LIST_DECLARE*/\nEV_A,\n/*}}SME_EVENT_ID_LIST_DECLARE*/ };\n";
    MemoryTextDocuments documents;
    documents.Add("/p/Events.h", text);
    RecordingSink sink;
    EXPECT_EQ(GetEventIdList(documents, sink, "/p/Events.h", {}).ids, Ids{"EV_A"});
    std::istringstream file(text);
    EXPECT_FALSE(EventIdsOfFile(file));
}

TEST(EventIdList, OpenDocumentWithoutMarkersIsReportedAndAnswersTheCurrentList) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The first text lacks both markers and is reported for the opening one; the second has only
    // the opening marker and is reported for the closing one.
    const Case cases[] = {
        {"enum {\nEV_A\n};\n", "/p/Events.h  error:/*{{SME_EVENT_ID_LIST_DECLARE*/ expected."},
        {"/*{{SME_EVENT_ID_LIST_DECLARE*/\nEV_A\n",
         "/p/Events.h  error:/*}}SME_EVENT_ID_LIST_DECLARE*/ expected."},
    };
    for (const Case &c : cases) {
        MemoryTextDocuments documents;
        MemoryTextDocument &doc = documents.Add("/p/Events.h", c.text);
        // Puts the caret away from the start, so that a search for the markers which left it moved
        // would show below.
        ASSERT_TRUE(doc.MoveTo(2, 2));
        RecordingSink sink;
        const EventIdListAnswer answer = GetEventIdList(documents, sink, "/p/Events.h", {"EV_OLD"});
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.ids, Ids{"EV_OLD"});
        EXPECT_EQ(sink.messages, std::vector{Box(c.message)});
        EXPECT_EQ(doc.CurrentLine(), 2); // the caret is back where it was
        EXPECT_EQ(doc.CurrentColumn(), 2);
    }
}

TEST(EventIdList, FileOnDiskIsReadWhenNotOpen) {
    FakeProject project;
    // The lines end in CR LF, and no CR may stay in the identifiers.
    project.Write("Events.h", ListFile("\tEV_A = 1,\r\n\tEV_B\r\n"));
    MemoryTextDocuments documents;
    RecordingSink sink;
    EXPECT_EQ(GetEventIdList(documents, sink, project.Path("Events.h"), {}).ids, (Ids{"EV_A", "EV_B"}));
    EXPECT_TRUE(sink.messages.empty());

    // Both markers are present but in the wrong order, so no closing marker follows the opening
    // one.
    project.Write("Broken.h", "/*}}SME_EVENT_ID_LIST_DECLARE*/\n/*{{SME_EVENT_ID_LIST_DECLARE*/\nEV_A\n");
    EXPECT_EQ(GetEventIdList(documents, sink, project.Path("Broken.h"), {"EV_OLD"}).ids, Ids{"EV_OLD"});
    EXPECT_TRUE(sink.messages.empty()); // a broken file on disk is not reported

    // Unlike the broken file, a file that cannot be opened is reported, in two pane lines: the
    // general failure and the system's reason.
    const std::string missing = project.Path("Missing.h");
    const EventIdListAnswer answer = GetEventIdList(documents, sink, missing, {"EV_OLD"});
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.ids, Ids{"EV_OLD"});
    EXPECT_EQ(sink.messages,
              (std::vector{Pane(missing + "\t\terror: unexpected failure to open this file. \n"),
                           Pane(missing + ": No such file or directory")}));
}

// The list file's path comes with the project: a device, a pipe nobody writes to or a huge file
// is not read (reading would never end, or wait for ever); the pane says why, and the answer is
// the current list.
TEST(EventIdList, DevicesPipesAndHugeFilesAreRefusedWithTheReason) {
    FakeProject project;
    const std::string pipe = project.Path("Pipe.h");
    // Nothing writes to this pipe, so merely opening it for reading in the usual way would block
    // the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    project.Write("Huge.h", ListFile("\tEV_A\n"));
    // 65 << 20 is 68157440 bytes, one MiB above the limit named in the reason. The file starts
    // with a valid list, so its size alone causes the refusal.
    std::filesystem::resize_file(project.Path("Huge.h"), std::uintmax_t{65} << 20); // sparse: no disk used
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},
        {"/dev/urandom", "is not a regular file"},
        {pipe, "is not a regular file"},
        {project.Path(""), "is a folder"},
        {project.Path("Huge.h"), "is larger than 64 MiB"},
    };
    MemoryTextDocuments documents;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        RecordingSink sink;
        const EventIdListAnswer answer = GetEventIdList(documents, sink, c.file, {"EV_OLD"});
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.ids, Ids{"EV_OLD"});
        EXPECT_EQ(sink.messages,
                  (std::vector{Pane(c.file + "\t\terror: unexpected failure to open this file. \n"),
                               Pane(c.file + ": " + c.reason)}));
    }
}

TEST(EventIdList, NoDocumentListMeansNoAnswer) {
    MemoryTextDocuments documents;
    // When the open documents cannot be listed, ok is false. A missing or broken list file, by
    // contrast, leaves ok true and answers the current list.
    documents.SetListingFails(true);
    RecordingSink sink;
    EXPECT_FALSE(GetEventIdList(documents, sink, "/p/Events.h", {"EV_OLD"}).ok);
}

TEST(EventIdList, CreatedFileReadsBackEmpty) {
    FakeProject project;
    RecordingSink sink;
    CreateServiceFile(sink, project.Path("Events.h"));
    MemoryTextDocuments documents;
    // No document is open, so the file is read from disk. An empty answer instead of EV_OLD shows
    // that its markers were found.
    const EventIdListAnswer answer = GetEventIdList(documents, sink, project.Path("Events.h"), {"EV_OLD"});
    EXPECT_TRUE(answer.ids.empty());
}

} // namespace
} // namespace velmora::lumbrix::generator::testing
