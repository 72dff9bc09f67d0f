// The tracking display: records, trace lines and posted blocks applied to the tree. A posted block
// is freed after it is applied, whatever it holds. Marks are images, so they go with a rebuild.
#include "ramulo/tracking/tracking_display.h"

#include <algorithm>
#include <cstdlib>

#include "ramulo/model/node_labels.h"
#include "vbase/case_compare.h"

namespace velmora::ramulo::tracking {

// A record replaces the marks of its application instead of adding to them, so clearing comes
// before marking. While the debugger is not active even the end record is dropped, and tracked_
// keeps its names.
void TrackingDisplay::Apply(const TrackingRecord &record) {
    if (!host_.IsDebuggerActive()) return;
    if (record.IsEndRecord()) {
        // Names are kept rather than nodes, so each is looked up afresh in the project that is
        // active now.
        for (const std::string &name : tracked_) {
            if (Node app = FindApplication(name); app != kNoNode) ClearMarks(app);
        }
        tracked_.clear();
        return;
    }
    Node app = FindApplication(record.application);
    if (app == kNoNode) return;
    ClearMarks(app);
    Mark(app, record.state);
    Remember(record.application);
}

bool TrackingDisplay::CopyData(std::uintptr_t kind, const void *data, std::size_t size) {
    if (kind == kCopyDataTrackingRecord) {
        // True means that the kind is known, not that the record was applied.
        if (std::optional<TrackingRecord> record = ReadTrackingRecord(data, size)) Apply(*record);
        return true;
    }
    if (kind == kCopyDataTraceLine) {
        const auto *text = static_cast<const char *>(data);
        // The final NUL bounds the length search of string_view. Size 0 must be ruled out first,
        // as size - 1 would wrap around.
        if (text != nullptr && size >= 1 && text[size - 1] == '\0') host_.OutputLine(std::string_view(text));
        return true;
    }
    return false;
}

void TrackingDisplay::ApplyPosted(void *block) {
    // The destructor frees the block on every way out, an exception from Apply included, so the
    // block must come from malloc or calloc.
    struct Freed {
        void *block;
        ~Freed() { std::free(block); }
    } freed{block};
    // No length comes with the block, so a non-null one must hold at least kTrackingRecordSize
    // bytes.
    if (std::optional<TrackingRecord> record = ReadTrackingRecord(block, block ? kTrackingRecordSize : 0))
        Apply(*record);
}

// Leaves tracked_ as it is; a later end record just clears those applications again.
void TrackingDisplay::ClearActiveProject() {
    Node project = ActiveProject();
    for (Node child = tree_.FirstChild(project); child != kNoNode; child = tree_.NextSibling(child)) {
        if (tree_.Is(child, NF_APPLICATION)) ClearMarks(child);
    }
}

Node TrackingDisplay::ActiveProject() {
    std::string active = host_.ActiveProjectName();
    for (Node project = tree_.FirstChild(tree_.Root()); project != kNoNode;
         project = tree_.NextSibling(project)) {
        if (tree_.Is(project, NF_PROJECT) &&
            vbase::EqualsIgnoringCase(ProjectNameOf(tree_.Label(project)), active))
            return project;
    }
    return kNoNode;
}

Node TrackingDisplay::FindApplication(std::string_view name) {
    Node project = ActiveProject();
    // Looks only at direct children of the active project, so a namesake in another project is not
    // found.
    for (Node child = tree_.FirstChild(project); child != kNoNode; child = tree_.NextSibling(child)) {
        if (tree_.Is(child, NF_APPLICATION) && vbase::EqualsIgnoringCase(tree_.Label(child), name))
            return child;
    }
    return kNoNode;
}

void TrackingDisplay::Mark(Node application, std::int32_t state) {
    if (state < 0) return;
    // The state number is a pre-order index with the application itself at 0: for A, S1, S11, S2,
    // state 3 is S2.
    Node current = tree_.NodeAtIndex(application, state);
    if (current == kNoNode) return;
    for (Node at = current; at != kNoNode && !tree_.Is(at, NF_PROJECT); at = tree_.Parent(at)) {
        if (tree_.Is(at, NF_STATE | NF_APPLICATION)) tree_.SetImage(at, IMG_CURRENT_STATE);
    }
}

// After a marked state the walk goes down and does not return to its later siblings, so a second
// marked sibling would keep its mark. Apply therefore clears before each Mark.
void TrackingDisplay::ClearMarks(Node application) {
    tree_.SetImage(application, IMG_APPLICATION);
    // The marked states form one chain from the application down: follow it.
    Node at = tree_.FirstChild(application);
    while (at != kNoNode) {
        if (tree_.Image(at) == IMG_CURRENT_STATE) {
            tree_.SetImage(at, IMG_STATE);
            at = tree_.FirstChild(at);
        } else {
            at = tree_.NextSibling(at);
        }
    }
}

void TrackingDisplay::Remember(std::string_view application) {
    bool known = std::any_of(tracked_.begin(), tracked_.end(), [&](const std::string &name) {
        return vbase::EqualsIgnoringCase(name, application);
    });
    if (!known) tracked_.emplace_back(application);
}

} // namespace velmora::ramulo::tracking
