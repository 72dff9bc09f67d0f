// The tracking display on a tree built by hand: project P (active) with application A
// (pre-order A, S1, S11, S2) and B, and project Q with an application A of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ramulo/model/node_labels.h"
#include "ramulo/tracking/tracking_display.h"
#include "vui/memory_tree_view.h"

namespace velmora::ramulo::tracking {
namespace {

// The display asks its host again on each call, so a test can change these fields between two
// records.
class Host final : public TrackingHost {
  public:
    bool IsDebuggerActive() override { return debuggerActive; }
    std::string ActiveProjectName() override { return activeProject; }
    void OutputLine(std::string_view text) override { pane.emplace_back(text); }

    bool debuggerActive = true;
    std::string activeProject = "p"; // compared without regard to case
    std::vector<std::string> pane;
};

// Lays out a record as ReadTrackingRecord expects it: the state in native byte order, then the
// name at offset 4. The zero fill terminates names shorter than 68 bytes; a name of 68 bytes or
// more is cut there and has no terminator.
std::vector<char> RecordBytes(std::int32_t state, std::string_view application) {
    std::vector<char> bytes(kTrackingRecordSize, '\0');
    std::memcpy(bytes.data(), &state, sizeof state);
    std::memcpy(bytes.data() + 4, application.data(), std::min(application.size(), kTrackingNameSize));
    return bytes;
}

class Tracking : public ::testing::Test {
  protected:
    Tracking() {
        Node root =
            tree.Insert(kNoNode, InsertPlace::Last, "Solution 'S': 2 project(s)", IMG_SOLUTION, NF_SOLUTION);
        Node p = tree.Insert(root, InsertPlace::Last, ProjectLabel("P"), IMG_PROJECT, NF_PROJECT);
        a = tree.Insert(p, InsertPlace::Last, "A", IMG_APPLICATION, NF_APPLICATION);
        // This node stands before S1 but is no state, so the records below also show that
        // numbering skips it: state 1 is S1, not the entry.
        tree.Insert(a, InsertPlace::Last, "Entry: ", IMG_FUNCTION, NF_ENTRY_EXIT);
        s1 = tree.Insert(a, InsertPlace::Last, "S1  (default)", IMG_STATE, NF_STATE | NF_DEFAULT);
        s11 = tree.Insert(s1, InsertPlace::Last, "S11", IMG_STATE, NF_STATE);
        s2 = tree.Insert(a, InsertPlace::Last, "S2", IMG_STATE, NF_STATE);
        b = tree.Insert(p, InsertPlace::Last, "B", IMG_APPLICATION, NF_APPLICATION);
        b1 = tree.Insert(b, InsertPlace::Last, "B1", IMG_STATE, NF_STATE);
        Node q = tree.Insert(root, InsertPlace::Last, ProjectLabel("Q"), IMG_PROJECT, NF_PROJECT);
        // Shares its label with the application of P, so that a lookup straying outside the active
        // project would show up as a wrong mark.
        qa = tree.Insert(q, InsertPlace::Last, "A", IMG_APPLICATION, NF_APPLICATION);
        qa1 = tree.Insert(qa, InsertPlace::Last, "QA1", IMG_STATE, NF_STATE);
    }

    // The labels of the marked nodes, in pre-order.
    std::vector<std::string> Marked() const {
        std::vector<std::string> marked;
        for (Node n : {a, s1, s11, s2, b, b1, qa, qa1})
            if (view.Image(n) == IMG_CURRENT_STATE) marked.push_back(view.Label(n));
        return marked;
    }
    // Expects true for each record, even one that changes nothing.
    void Send(std::int32_t state, std::string_view application) {
        std::vector<char> bytes = RecordBytes(state, application);
        EXPECT_TRUE(display.CopyData(kCopyDataTrackingRecord, bytes.data(), bytes.size()));
    }

    // The declaration order matters: the tree refers to the view, and the display to the tree and
    // the host, so each must be constructed before its user.
    velmora::ui::MemoryTreeView view;
    StateTree tree{view};
    Host host;
    TrackingDisplay display{tree, host};
    Node a, s1, s11, s2, b, b1, qa, qa1;
};

using Marks = std::vector<std::string>;

// The steps share one display and each starts from the marks the previous one left, so they can't
// be reordered on their own. For example, the record for "b" leaves A and S2 marked, because only
// B's own marks are cleared.
TEST_F(Tracking, RecordsInSequenceMoveTheMarks) {
    struct Step {
        const char *what;
        std::int32_t state;
        const char *application;
        Marks marked;
    };
    const Step steps[] = {
        {"state 0 marks only the application", 0, "A", {"A"}},
        {"state 2 marks S11, S1 and A", 2, "A", {"A", "S1  (default)", "S11"}},
        {"state 3 restores the chain, then marks S2 and A", 3, "A", {"A", "S2"}},
        {"names match without regard to case", 1, "b", {"A", "S2", "B", "B1"}},
        {"-1 restores A without marking", -1, "A", {"B", "B1"}},
        {"a state beyond the last clears and marks nothing", 9, "B", {}},
        {"an application the active project lacks changes nothing", 1, "Nope", {}},
        {"A of the active project, not Q's", 1, "A", {"A", "S1  (default)"}},
        {"the end record clears every tracked application", 0, "", {}},
    };
    // By the end record the display remembers A and B. "Nope" was not found in the active project,
    // so it was never remembered.
    for (const Step &step : steps) {
        Send(step.state, step.application);
        EXPECT_EQ(Marked(), step.marked) << step.what;
    }
    // Marked() shows only that the marks are gone; these lines check that state and application
    // each got back the image of their own kind.
    EXPECT_EQ(view.Image(s1), IMG_STATE);
    EXPECT_EQ(view.Image(a), IMG_APPLICATION);
    EXPECT_TRUE(display.Tracked().empty());
}

TEST_F(Tracking, NothingChangesWhileTheDebuggerIsNotActive) {
    host.debuggerActive = false;
    Send(2, "A");
    EXPECT_TRUE(Marked().empty());
    host.debuggerActive = true;
    Send(2, "A");
    host.debuggerActive = false;
    // State 0 with an empty name is the end record; here it must be ignored.
    Send(0, "");
    EXPECT_EQ(Marked(), (Marks{"A", "S1  (default)", "S11"})) << "not even the end record";
}

TEST_F(Tracking, StoppingTheDebuggerClearsTheActiveProjectOnly) {
    Send(2, "A");
    Send(1, "B");
    host.activeProject = "Q";
    // With Q active, this marks Q's A and QA1 and leaves the marks in P alone. The "A" expected at
    // the end is therefore Q's.
    Send(1, "A");
    host.activeProject = "P";
    display.ClearActiveProject();
    EXPECT_EQ(Marked(), (Marks{"A", "QA1"}));
}

TEST_F(Tracking, ShortRecordsAndOtherKindsAreRefusedSafely) {
    std::vector<char> bytes = RecordBytes(2, "A");
    // At 71 bytes the record is one byte short, yet the message still counts as handled. The
    // unknown kind 1102 below is the one that returns false.
    EXPECT_TRUE(display.CopyData(kCopyDataTrackingRecord, bytes.data(), kTrackingRecordSize - 1));
    EXPECT_TRUE(display.CopyData(kCopyDataTrackingRecord, nullptr, 0));
    EXPECT_FALSE(display.CopyData(1102, bytes.data(), bytes.size()));
    EXPECT_TRUE(Marked().empty());
    // A name filling all 68 bytes without a terminator is read as those 68 bytes, no further.
    std::vector<char> full = RecordBytes(0, std::string(kTrackingNameSize, 'x'));
    // This byte follows directly after the name, so a read past its 68 bytes would yield 69
    // characters.
    full.push_back('A');
    std::optional<TrackingRecord> read = ReadTrackingRecord(full.data(), full.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->application, std::string(kTrackingNameSize, 'x'));
}

TEST_F(Tracking, TraceLinesNeedTheirTerminator) {
    const char line[] = "S1 entered";
    // sizeof counts the NUL, giving 11 bytes for 10 characters. One byte less makes the text end
    // in 'd', and the line is dropped.
    EXPECT_TRUE(display.CopyData(kCopyDataTraceLine, line, sizeof line));
    EXPECT_TRUE(display.CopyData(kCopyDataTraceLine, line, sizeof line - 1)) << "no terminator: dropped";
    EXPECT_TRUE(display.CopyData(kCopyDataTraceLine, line, 0));
    EXPECT_EQ(host.pane, (std::vector<std::string>{"S1 entered"}));
}

TEST_F(Tracking, PostedBlocksAreAppliedAndFreedEvenWhenUnknown) {
    // Leak checks of the sanitizer build see a block that is not freed.
    for (const char *application : {"A", "Unknown", ""}) {
        std::vector<char> bytes = RecordBytes(1, application);
        // ApplyPosted frees what it gets, so the bytes are copied out of the vector, which owns
        // its own storage, into a malloc block.
        void *block = std::malloc(kTrackingRecordSize);
        std::memcpy(block, bytes.data(), kTrackingRecordSize);
        display.ApplyPosted(block);
    }
    // With the debugger inactive, Apply returns at once, but the block must still be freed. The
    // null block takes the same path with size 0.
    host.debuggerActive = false;
    display.ApplyPosted(std::calloc(1, kTrackingRecordSize));
    display.ApplyPosted(nullptr);
    EXPECT_TRUE(Marked().empty()) << "the end record came last";
}

} // namespace
} // namespace velmora::ramulo::tracking
