// The bridge against a remote API server on loopback whose tracking functions are scripted:
// records reach the receiver window in order, the thread-end record stops the reader, and a
// device that goes away never leaves the bridge hanging.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tessaro/tessaro.h"
#include "vrapi/secret.h"
#include "vrapi/server.h"
#include "vrapi/settings.h"
#include "vtesting/record_receiver.h"
#include "vtesting/temp_folder.h"
#include "vwin/win.h"

namespace {

using namespace velmora::rapi;

// What the scripted device sends, whether it was told to end tracking, and whether the desktop
// closed the stream. An empty chunk makes the device stall for longer than the bridge's read
// time-out (a second) before it sends the next.
struct Device {
    std::mutex mutex;
    std::condition_variable hungUp;
    std::vector<std::vector<BYTE>> chunks;
    std::atomic<bool> endRequested{false};
    std::atomic<bool> hangAfterChunks{false};
    bool desktopHungUp = false;

    bool AwaitHangUp() {
        std::unique_lock<std::mutex> lock(mutex);
        return hungUp.wait_for(lock, std::chrono::seconds(10), [this] { return desktopHungUp; });
    }
} g_device;
constexpr auto kStall = std::chrono::milliseconds(2500);

std::vector<BYTE> RecordBytes(int32_t state, const char *name) {
    std::vector<BYTE> bytes(72, 0);
    std::memcpy(bytes.data(), &state, 4);
    std::strncpy(reinterpret_cast<char *>(bytes.data() + 4), name, 67);
    return bytes;
}

HRESULT ScriptedTracking(DWORD, BYTE *, DWORD *, BYTE **, IRAPIStream *stream) {
    std::vector<std::vector<BYTE>> chunks;
    {
        std::lock_guard<std::mutex> lock(g_device.mutex);
        chunks = g_device.chunks;
    }
    for (auto &chunk : chunks) {
        if (chunk.empty()) {
            std::this_thread::sleep_for(kStall);
            continue;
        }
        DWORD written = 0;
        stream->lpVtbl->Write(stream, chunk.data(), static_cast<DWORD>(chunk.size()), &written);
    }
    stream->lpVtbl->SetRapiStat(stream, STREAM_TIMEOUT_READ, 10);
    while (!g_device.endRequested || g_device.hangAfterChunks) {
        BYTE ignored;
        DWORD read = 0;
        if (FAILED(stream->lpVtbl->Read(stream, &ignored, 1, &read))) { // the desktop hung up
            std::lock_guard<std::mutex> lock(g_device.mutex);
            g_device.desktopHungUp = true;
            g_device.hungUp.notify_all();
            break;
        }
    }
    return S_OK;
}

HRESULT EndTracking(DWORD, BYTE *, DWORD *, BYTE **, IRAPIStream *) {
    g_device.endRequested = true;
    return S_OK;
}

class ScriptedLoader : public FunctionLoader {
  public:
    RAPI_EXT_FN Find(const std::string &, const std::string &function, std::string &) override {
        return function == "TessaroFuncCall" ? ScriptedTracking : EndTracking;
    }
};

class Bridge : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadOrCreateSecret(DefaultSecretPath(), secret_, error)) << error;
        std::lock_guard<std::mutex> lock(g_device.mutex);
        g_device.chunks.clear();
        g_device.endRequested = false;
        g_device.hangAfterChunks = false;
        g_device.desktopHungUp = false;
    }
    void TearDown() override {
        EST_UnInitRAPI();
        server_.reset();
    }
    void StartServer() {
        ServerOptions options;
        options.secret = secret_;
        options.allowed = {{"KelvaneWCE_WD.dll", "TessaroFuncCall", InvokeMode::Stream},
                           {"KelvaneWCE_WD.dll", "EvcEndStateTrackFuncCall", InvokeMode::Block}};
        server_ = std::make_unique<Server>(options, loader_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        std::ofstream(DefaultSettingsPath()) << "port = " << server_->Port() << "\n";
    }
    void Script(std::vector<std::vector<BYTE>> chunks) {
        std::lock_guard<std::mutex> lock(g_device.mutex);
        g_device.chunks = std::move(chunks);
    }

    // The per-user folder of one test: VELMORA_HOME names it while the fixture lives.
    vtesting::TempHome tempHome_;
    const std::filesystem::path home_{tempHome_.Folder()};
    std::string secret_;
    ScriptedLoader loader_;
    std::unique_ptr<Server> server_;
};

TEST_F(Bridge, RecordsArriveInOrderUntilTheThreadEndRecord) {
    Script({RecordBytes(2, "Lamp"), RecordBytes(-1, "Lamp"), RecordBytes(5, "Crossing"), RecordBytes(-1, ""),
            RecordBytes(7, "AfterTheEnd")});
    StartServer();
    RecordReceiver receiver;
    ASSERT_EQ(EST_InitRAPI(receiver.Handle()), TRUE);
    std::vector<TrackedRecord> records = receiver.WaitFor(3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].state, 2);
    EXPECT_EQ(records[0].name, "Lamp");
    EXPECT_EQ(records[1].state, -1);
    EXPECT_EQ(records[2].name, "Crossing");
    // The reader stops at the thread-end record: it closes the stream, and nothing after the
    // record has been posted.
    ASSERT_TRUE(g_device.AwaitHangUp());
    auto posted = receiver.AfterPostedSoFar();
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->size(), 3u);
    EXPECT_EQ(EST_UnInitRAPI(), TRUE);
    EXPECT_TRUE(g_device.endRequested); // tracking was ended on the device
}

// A piece of a record that the device never completes (it stalls past the read time-out) is
// dropped, and the reader goes on with the records that follow.
TEST_F(Bridge, AShortChunkIsSkippedAndTheRecordsAfterItArrive) {
    std::vector<BYTE> shortChunk(30, 'x');
    Script({RecordBytes(1, "A"), shortChunk, {}, RecordBytes(2, "B")});
    StartServer();
    RecordReceiver receiver;
    ASSERT_EQ(EST_InitRAPI(receiver.Handle()), TRUE);
    const std::vector<TrackedRecord> expected = {{1, "A"}, {2, "B"}};
    EXPECT_EQ(receiver.WaitFor(2), expected);
}

TEST_F(Bridge, UnInitWithoutInitDoesNothing) {
    EXPECT_EQ(EST_UnInitRAPI(), TRUE);
}

TEST_F(Bridge, NoServerMeansNoConnection) {
    std::ofstream(DefaultSettingsPath()) << "port = 1\n"; // nothing listens there
    RecordReceiver receiver;
    EXPECT_EQ(EST_InitRAPI(receiver.Handle()), FALSE);
}

TEST_F(Bridge, DeviceVanishingMidStreamEndsTheReader) {
    Script({RecordBytes(1, "A")});
    g_device.hangAfterChunks = true; // the device never ends tracking by itself
    StartServer();
    RecordReceiver receiver;
    ASSERT_EQ(EST_InitRAPI(receiver.Handle()), TRUE);
    ASSERT_EQ(receiver.WaitFor(1).size(), 1u);
    server_.reset(); // the server dies with the stream open
    // The reader ends by itself: stopping it needs none of the time the bridge would give it.
    vwin::ManualClock clock;
    auto unInit = std::async(std::launch::async, [] { return EST_UnInitRAPI(); });
    const bool returned = unInit.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) clock.Advance(60000); // lets it give up, so that the test ends
    EXPECT_TRUE(returned) << "EST_UnInitRAPI waited for a reader that should have ended";
    EXPECT_EQ(unInit.get(), TRUE);
}

} // namespace
