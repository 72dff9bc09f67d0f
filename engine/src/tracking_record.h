// The state tracking record and the memory all processes of the engine share for tracking.
#pragma once

#include <atomic>
#include <cstdint>

#include "sme.h"
#include "vwin/win_types.h"

namespace kelvane {

// 72 bytes, little-endian: the new state sign-extended to 32 bits, then the application's
// name, NUL-terminated and zero-filled.
constexpr int kTrackingRecordSize = 72;
constexpr int kTrackingNameField = kTrackingRecordSize - 4;
// dwData of the WM_COPYDATA that carries a record to the tracking window.
constexpr ULONG_PTR kTrackingCopyDataId = 0x8001;
// dwData of the WM_COPYDATA that carries a record straight to the desktop's tree window.
constexpr ULONG_PTR kTreeRecordCopyDataId = 1100;
// dwData of an empty WM_COPYDATA that ends tracking: WM_DESTROY itself does not cross processes
// in the window layer, so a process that unloads the engine sends this to a tracking window of
// another process instead.
constexpr ULONG_PTR kEndTrackingCopyDataId = 0x8002;
constexpr char kTrackingWindowClass[] = "StateTrackWnd3";

// Builds the record for name (nullptr for none; cut to fit the field) and state.
void FillTrackingRecord(uint8_t (&record)[kTrackingRecordSize], const char *name, SME_STATE_T state);

// Shared by every process of the user that loads the engine: the tracking window, 0 while no
// tracking window exists, and the process that runs it.
struct TrackingSection {
    std::atomic<uintptr_t> window;
    std::atomic<uintptr_t> ownerProcess;
};

// The section, made when no process made it yet: for the tracking window, which publishes
// itself there. nullptr when it cannot be mapped: tracking then behaves as without a window.
TrackingSection *SharedTracking();

// The section only when some process made it: for everything that merely looks for a tracking
// window (reports, the end of tracking, unloading the engine). It creates nothing, so a process
// that never tracked leaves no file in the per-user folder; without the section there is no
// tracking window, and nullptr says so.
TrackingSection *ExistingTracking();

} // namespace kelvane
