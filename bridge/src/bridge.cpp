// The bridge: one connection to the device, one reader thread that turns the tracking stream
// into messages for the receiver window.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "tessaro/tessaro.h"
#include "vrapi/rapi.h"
#include "vwin/win.h"

#define TESSARO_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr DWORD kInitWaitMs = 1000;
constexpr DWORD kReadTimeoutMs = 1000;
// On the window layer's clock, which a vwin::ManualClock replaces in tests.
constexpr DWORD kStopWaitMs = 3000;
constexpr wchar_t kEngineLibrary[] = L"KelvaneWCE_WD.dll";
constexpr wchar_t kStartTracking[] = L"TessaroFuncCall";
constexpr wchar_t kEndTracking[] = L"EvcEndStateTrackFuncCall";

// What one reader thread shares with the thread that stops it. Each reader has its own, so a
// reader that was given up on can never be revived by the next connection's flag.
struct Reader {
    std::atomic<bool> keepReading{true};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

struct Bridge {
    std::mutex mutex; // EST_ calls may come from any thread; they are serialised here
    HRESULT connection = E_FAIL;
    std::atomic<HWND> receiver{nullptr};
    std::shared_ptr<Reader> reader;
};

Bridge &TheBridge() {
    static Bridge bridge;
    return bridge;
}

void PostRecord(const BYTE (&record)[TESSARO_RECORD_SIZE]) {
    HWND receiver = TheBridge().receiver.load();
    if (receiver == nullptr) return;
    void *copy = std::malloc(TESSARO_RECORD_SIZE);
    if (copy == nullptr) return;
    std::memcpy(copy, record, TESSARO_RECORD_SIZE);
    if (!vwin::PostMessage(receiver, TESSARO_WM_STATE_RECORD, reinterpret_cast<WPARAM>(copy), 0))
        std::free(copy); // nobody will ever see it
}

void ReadRecords(IRAPIStream *stream, Reader &reader) {
    if (SUCCEEDED(stream->lpVtbl->SetRapiStat(stream, STREAM_TIMEOUT_READ, kReadTimeoutMs))) {
        while (reader.keepReading) {
            BYTE record[TESSARO_RECORD_SIZE];
            DWORD read = 0;
            // A failed read means the stream has ended (the device went away): nothing more can
            // come, so the reader ends instead of spinning on it.
            if (FAILED(stream->lpVtbl->Read(stream, record, sizeof record, &read))) break;
            if (read < sizeof record) continue; // a time-out or a short record
            if (record[4] == 0) break;          // the thread-end record: tracking is over
            PostRecord(record);
        }
    }
    stream->lpVtbl->Release(stream);
    std::lock_guard<std::mutex> lock(reader.mutex);
    reader.done = true;
    reader.ended.notify_all();
}

// Waits until the reader has ended, at most ms on the window layer's clock.
bool AwaitReaderEnd(Reader &reader, DWORD ms) {
    const uint64_t giveUp = vwin::GetTickCount64() + ms;
    std::unique_lock<std::mutex> lock(reader.mutex);
    while (!reader.done) {
        if (vwin::GetTickCount64() >= giveUp) return false;
        reader.ended.wait_for(lock, std::chrono::milliseconds(10));
    }
    return true;
}

// Tells the reader to stop and waits for it; a reader that does not end in time is left to end
// by itself (its read returns within the read time-out) and forgotten.
void StopReader(std::shared_ptr<Reader> reader) {
    reader->keepReading = false;
    const bool ended = AwaitReaderEnd(*reader, kStopWaitMs);
    if (ended)
        reader->thread.join();
    else
        reader->thread.detach();
}

BOOL UnInitLocked(Bridge &bridge) {
    if (SUCCEEDED(bridge.connection)) {
        CeRapiInvoke(kEngineLibrary, kEndTracking, 0, nullptr, nullptr, nullptr, nullptr, 0);
        CeRapiUninit();
        bridge.connection = E_FAIL;
    }
    if (bridge.reader) {
        StopReader(std::move(bridge.reader));
        bridge.reader.reset();
    }
    return TRUE;
}

} // namespace

TESSARO_API BOOL EST_UnInitRAPI(void) {
    Bridge &bridge = TheBridge();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    return UnInitLocked(bridge);
}

TESSARO_API BOOL EST_InitRAPI(HWND hWnd) {
    Bridge &bridge = TheBridge();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    RAPIINIT init{};
    init.cbSize = 12;
    bridge.connection = CeRapiInitEx(&init);
    if (FAILED(bridge.connection)) {
        UnInitLocked(bridge);
        return FALSE;
    }
    bool signalled = RapiWaitForEvent(init.heRapiInit, kInitWaitMs) == RAPI_WAIT_OBJECT_0;
    bridge.receiver = hWnd;
    if (!signalled || FAILED(init.hrRapiInit)) {
        UnInitLocked(bridge);
        return FALSE;
    }

    IRAPIStream *stream = nullptr;
    DWORD outputSize = 0;
    BYTE *output = nullptr;
    if (CeRapiInvoke(kEngineLibrary, kStartTracking, 0, nullptr, &outputSize, &output, &stream, 0) == S_OK &&
        stream != nullptr) {
        if (bridge.reader) StopReader(std::move(bridge.reader));
        auto reader = std::make_shared<Reader>();
        reader->thread = std::thread([stream, reader] { ReadRecords(stream, *reader); });
        bridge.reader = reader;
    }
    std::free(output);
    return TRUE;
}
