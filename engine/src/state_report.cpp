// The state-change report. Every change of an application's state, and the end of an
// application thread, is reported here. The debug builds trace each report and send it as a
// tracking record; reports made while there is nowhere to send them wait in a small ring. The
// release builds report nothing.
//
// Where a record goes: a program started from the IDE inherits the environment variable that
// names the desktop's tree window (see DesktopReceiver), and its records go straight to that
// window as WM_COPYDATA 1100, the waiting ones first. Only when there is no such variable, or
// its window does not take the record (the IDE has gone), does the record go to the device's
// tracking window of a tracking run, as WM_COPYDATA 0x8001, and without that either it waits.
// One record takes one way: a program started from the IDE on a machine that also serves as the
// device (velmora-rapid there, the bridge connected) would otherwise reach the same tree twice,
// each copy in an order of its own. Records a tree window did not take wait again, oldest first,
// ahead of newer ones, for the next way that opens.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine_trace.h"
#include "internal.h"
#include "tracking_record.h"
#include "vwin/shared_section.h"
#include "vwin/win.h"

namespace kelvane {

// Copies name into a zero-filled field of fieldSize bytes, cut to leave its terminator.
void CopyName(char *field, const char *name, size_t fieldSize) {
    std::memcpy(field, name, strnlen(name, fieldSize - 1));
}

void FillTrackingRecord(uint8_t (&record)[kTrackingRecordSize], const char *name, SME_STATE_T state) {
    std::memset(record, 0, sizeof record);
    const int32_t wide = state;
    for (int i = 0; i < 4; ++i)
        record[i] = static_cast<uint8_t>(static_cast<uint32_t>(wide) >> (8 * i));
    if (name) CopyName(reinterpret_cast<char *>(record + 4), name, kTrackingNameField);
}

namespace {

constexpr char kTrackingSectionName[] = "kelvane-tracking";

// The section once this process has mapped it; looked for again until then.
std::atomic<TrackingSection *> g_trackingSection{nullptr};

TrackingSection *Remember(void *mapped) {
    auto *section = static_cast<TrackingSection *>(mapped);
    if (section) g_trackingSection.store(section);
    return section;
}

} // namespace

TrackingSection *SharedTracking() {
    if (TrackingSection *section = g_trackingSection.load()) return section;
    return Remember(vwin::MapSharedSection(kTrackingSectionName, sizeof(TrackingSection)));
}

TrackingSection *ExistingTracking() {
    if (TrackingSection *section = g_trackingSection.load()) return section;
    return Remember(vwin::OpenSharedSection(kTrackingSectionName, sizeof(TrackingSection)));
}

namespace {

// The process's reporting state. Application threads report concurrently, and the host thread
// reports a thread's end while that thread may still report, so the ring has a lock of its own;
// it is never held while a record is sent.
constexpr int kRingSlots = 16; // one always stays empty: at most 15 reports wait
constexpr int kPendingNameSize = 64;

struct PendingReport {
    char name[kPendingNameSize];
    SME_STATE_T state;
};

struct Reporting {
    std::atomic<bool> send{true};
    std::atomic<bool> trace{true};
    std::atomic<bool> headerDue{true};
    std::mutex ringMutex;
    PendingReport ring[kRingSlots];
    int write = 0;
    int read = 0;
} g_reporting;

const char *NameOf(const SME_APP_T *pApp) {
    return pApp && pApp->appName ? pApp->appName : nullptr;
}

// True when the window's procedure took the record.
bool SendRecord(HWND window, ULONG_PTR kind, const char *name, SME_STATE_T state) {
    uint8_t record[kTrackingRecordSize];
    FillTrackingRecord(record, name, state);
    COPYDATASTRUCT data{kind, kTrackingRecordSize, record};
    return vwin::SendMessageChecked(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), nullptr);
}

// Empties the ring into waiting; the number taken.
int TakeWaiting(PendingReport (&waiting)[kRingSlots]) {
    Reporting &r = g_reporting;
    std::lock_guard<std::mutex> lock(r.ringMutex);
    int count = 0;
    for (; r.read != r.write; r.read = (r.read + 1) % kRingSlots)
        waiting[count++] = r.ring[r.read];
    return count;
}

// Puts reports back at the front of the ring, ahead of any that came meanwhile; the oldest are
// dropped when they no longer fit.
void PutBackWaiting(const PendingReport *reports, int count) {
    Reporting &r = g_reporting;
    std::lock_guard<std::mutex> lock(r.ringMutex);
    for (int i = count - 1; i >= 0; --i) {
        const int before = (r.read + kRingSlots - 1) % kRingSlots;
        if (before == r.write) return; // full
        r.ring[before] = reports[i];
        r.read = before;
    }
}

// The waiting reports, then this one, to the desktop's tree window. False when the window did
// not take one: what it did not take waits again, and this report is still to be sent.
bool SendToTree(HWND tree, const char *name, SME_STATE_T state) {
    PendingReport waiting[kRingSlots];
    const int count = TakeWaiting(waiting);
    for (int i = 0; i < count; ++i) {
        if (!SendRecord(tree, kTreeRecordCopyDataId, waiting[i].name, waiting[i].state)) {
            PutBackWaiting(waiting + i, count - i);
            return false;
        }
    }
    return SendRecord(tree, kTreeRecordCopyDataId, name, state);
}

// Used by the debug builds only.
[[maybe_unused]] int Send(const SME_APP_T *pApp, SME_STATE_T state) {
    if (HWND tree = DesktopReceiver(); tree && SendToTree(tree, NameOf(pApp), state)) return 1;
    TrackingSection *section = ExistingTracking();
    HWND window = section ? reinterpret_cast<HWND>(section->window.load()) : nullptr;
    Reporting &r = g_reporting;
    if (window) {
        PendingReport waiting[kRingSlots];
        const int count = TakeWaiting(waiting);
        for (int i = 0; i < count; ++i)
            SendRecord(window, kTrackingCopyDataId, waiting[i].name, waiting[i].state);
        SendRecord(window, kTrackingCopyDataId, NameOf(pApp), state);
        return 1;
    }
    std::lock_guard<std::mutex> lock(r.ringMutex);
    if (NameOf(pApp) == nullptr && state == SME_INVALID_STATE) r.read = r.write = 0; // a thread ended
    if ((r.write + 1) % kRingSlots == r.read) return 0;                              // full: lost
    PendingReport &slot = r.ring[r.write];
    std::memset(slot.name, 0, sizeof slot.name);
    if (NameOf(pApp)) CopyName(slot.name, NameOf(pApp), kPendingNameSize);
    slot.state = state;
    r.write = (r.write + 1) % kRingSlots;
    return 0;
}

[[maybe_unused]] void TraceReport(const SME_EVENT_T *pEvent, const SME_APP_T *pApp) {
    char text[256];
    const char *name = NameOf(pApp) ? NameOf(pApp) : "";
    if (pEvent)
        std::snprintf(text, sizeof text, "(%s, %d, %d)\n", name, pApp->currentState, pEvent->eventId);
    else
        std::snprintf(text, sizeof text, "(%s, %d)\n", name, pApp->currentState);
    DefaultAsciiOutput(text);
}

} // namespace

#if KELVANE_DEBUG
int ReportStateChange(SME_EVENT_T *pEvent, SME_APP_T *pApp, SME_STATE_T newState) {
    if (g_reporting.headerDue.exchange(false))
        DefaultAsciiOutput("\nStart state tracking:\n(Application, New State[, Event]) \n");
    if (g_reporting.trace && pApp) TraceReport(pEvent, pApp);
    return g_reporting.send ? Send(pApp, newState) : 1;
}
#endif // the release builds' report is inline (internal.h) and does nothing

} // namespace kelvane

extern "C" SME_API int SmeEnableStateTracking(int send, int trace) {
    kelvane::g_reporting.send = send != 0;
    kelvane::g_reporting.trace = trace != 0;
    return send;
}
