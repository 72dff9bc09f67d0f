// The tracking display: the current state of each application a running debug program reports,
// and every state above it up to the application, get the current-state image (which the
// label painting turns red); the trace lines of such programs go to the add-in's output pane.
//
// Only applications of the active project are tracked, and only while the debugger is active;
// the host answers both questions per record. Marks live in the tree's images: a refresh that
// rebuilds the nodes drops them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ramulo/model/state_tree.h"
#include "ramulo/tracking/tracking_record.h"

namespace velmora::ramulo::tracking {

// WM_COPYDATA kinds the tree window takes.
inline constexpr std::uintptr_t kCopyDataTrackingRecord = 1100;
inline constexpr std::uintptr_t kCopyDataTraceLine = 1101;

// What the display asks the host (the add-in, through the control's requests).
class TrackingHost {
  public:
    virtual ~TrackingHost() = default;
    virtual bool IsDebuggerActive() = 0;
    virtual std::string ActiveProjectName() = 0;
    virtual void OutputLine(std::string_view text) = 0;
};

class TrackingDisplay {
  public:
    TrackingDisplay(StateTree &tree, TrackingHost &host) : tree_(tree), host_(host) {}

    // A record: ignored while the debugger is not active; a named application's marks are
    // cleared and its state marked; the end record clears every application marked since the
    // previous end record.
    void Apply(const TrackingRecord &record);
    // WM_COPYDATA: 1100 a record, 1101 a trace line (dropped unless its last byte is its
    // terminator). False for any other kind (the message is not handled).
    bool CopyData(std::uintptr_t kind, const void *data, std::size_t size);
    // The bridge's posted record: a 72-byte block allocated with malloc; applied, then freed, in
    // every case (also when it is null-free garbage for an unknown application).
    void ApplyPosted(void *block);
    // Clears the marks of every application of the active project (the debugger stopped).
    void ClearActiveProject();

    // The application node of a name in the active project; kNoNode when the tree shows none.
    Node FindApplication(std::string_view name);
    // Marks the node with state index `state` in the application's pre-order (the application
    // being 0) and every state above it; nothing when there is no such index.
    void Mark(Node application, std::int32_t state);
    // Restores the application's image and the chain of marked states below it.
    void ClearMarks(Node application);

    const std::vector<std::string> &Tracked() const { return tracked_; }

  private:
    Node ActiveProject();
    void Remember(std::string_view application);

    StateTree &tree_;
    TrackingHost &host_;
    std::vector<std::string> tracked_;
};

} // namespace velmora::ramulo::tracking
