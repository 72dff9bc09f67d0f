// A server on loopback and the desktop calls against it: block and stream calls, the
// allow-list, the login, and peers that stall, send garbage or vanish.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vrapi/protocol.h"
#include "vrapi/rapi.h"
#include "vrapi/secret.h"
#include "vrapi/server.h"
#include "vrapi/settings.h"
#include "vtesting/temp_folder.h"
#include "vwin/clock.h"

namespace velmora::rapi {
namespace {

// Block: answers the input reversed.
HRESULT Reverse(DWORD cbInput, BYTE *pInput, DWORD *pcbOutput, BYTE **ppOutput, IRAPIStream *) {
    *ppOutput = static_cast<BYTE *>(std::malloc(cbInput));
    for (DWORD i = 0; i < cbInput; ++i)
        (*ppOutput)[i] = pInput[cbInput - 1 - i];
    *pcbOutput = cbInput;
    return 7;
}

// Stream: writes three 72-byte records, then waits until the desktop closes the stream.
HRESULT ThreeRecords(DWORD, BYTE *, DWORD *, BYTE **, IRAPIStream *pStream) {
    for (BYTE n = 1; n <= 3; ++n) {
        BYTE record[72] = {n};
        DWORD written = 0;
        if (FAILED(pStream->lpVtbl->Write(pStream, record, sizeof record, &written))) return E_FAIL;
    }
    BYTE rest;
    DWORD read = 0;
    while (SUCCEEDED(pStream->lpVtbl->Read(pStream, &rest, 1, &read))) {
    }
    return S_OK;
}

// Answers by function name, and remembers which libraries it was asked for.
class FakeLoader : public FunctionLoader {
  public:
    RAPI_EXT_FN Find(const std::string &library, const std::string &function, std::string &error) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            asked_.push_back(library);
        }
        if (library == "Missing.dll") {
            error = "cannot load /srv/device-libraries/libMissing.so: no such file";
            return nullptr;
        }
        if (function == "Reverse") return Reverse;
        if (function == "ThreeRecords") return ThreeRecords;
        error = "no function " + function;
        return nullptr;
    }
    std::vector<std::string> Asked() {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> asked_;
};

class RemoteApi : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadOrCreateSecret(DefaultSecretPath(), secret_, error)) << error;
        StartServer(secret_);
    }
    void TearDown() override {
        CeRapiUninit();
        server_.reset();
    }
    void StartServer(const std::string &secret, size_t maxSessions = 32) {
        ServerOptions options;
        options.maxSessions = maxSessions;
        options.secret = secret;
        options.allowed = {{"Device.dll", "Reverse", InvokeMode::Block},
                           {"Device.dll", "ThreeRecords", InvokeMode::Stream},
                           {"Missing.dll", "Reverse", InvokeMode::Block}};
        options.log = [this](const std::string &line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            log_ += line + "\n";
        };
        server_ = std::make_unique<Server>(options, loader_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        std::ofstream(DefaultSettingsPath()) << "host = 127.0.0.1\nport = " << server_->Port() << "\n";
    }
    HRESULT Connect() {
        RAPIINIT init{12, nullptr, E_FAIL};
        if (FAILED(CeRapiInitEx(&init))) return E_INVALIDARG;
        if (RapiWaitForEvent(init.heRapiInit, 5000) != RAPI_WAIT_OBJECT_0) return E_ABORT_WAIT;
        return init.hrRapiInit;
    }
    // One request on a connection of its own, past the desktop's client.
    InvokeAnswer RawCall(const InvokeRequest &request) {
        std::string error;
        int fd = ConnectTo({"127.0.0.1", server_->Port()}, error);
        InvokeAnswer answer{-1, "no answer: ", {}};
        if (fd < 0 || !Login(fd, secret_, error) || !WriteRequest(fd, request) ||
            !ReadAnswer(fd, answer, std::chrono::seconds(10), error))
            answer.message += error;
        if (fd >= 0) ::close(fd);
        return answer;
    }
    std::string Log() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return log_;
    }
    static constexpr HRESULT E_ABORT_WAIT = static_cast<HRESULT>(0x80004004);

    // The per-user folder of one test: VELMORA_HOME names it while the fixture lives.
    vtesting::TempHome tempHome_;
    const std::filesystem::path home_{tempHome_.Folder()};
    std::string secret_;
    FakeLoader loader_;
    std::unique_ptr<Server> server_;
    std::mutex logMutex_;
    std::string log_;
};

TEST_F(RemoteApi, BlockCallReturnsTheFunctionsResultAndOutput) {
    ASSERT_EQ(Connect(), S_OK);
    BYTE input[] = {1, 2, 3};
    DWORD size = 0;
    BYTE *output = nullptr;
    EXPECT_EQ(CeRapiInvoke(L"device.DLL", L"Reverse", 3, input, &size, &output, nullptr, 0), 7);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(output[0], 3);
    EXPECT_EQ(output[2], 1);
    std::free(output);
}

TEST_F(RemoteApi, StreamCallDeliversRecordsInOrder) {
    ASSERT_EQ(Connect(), S_OK);
    IRAPIStream *stream = nullptr;
    ASSERT_EQ(CeRapiInvoke(L"Device.dll", L"ThreeRecords", 0, nullptr, nullptr, nullptr, &stream, 0), S_OK);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->lpVtbl->SetRapiStat(stream, STREAM_TIMEOUT_READ, 20), S_OK);
    for (BYTE n = 1; n <= 3; ++n) {
        BYTE record[72] = {};
        DWORD read = 0;
        ASSERT_EQ(stream->lpVtbl->Read(stream, record, sizeof record, &read), S_OK);
        EXPECT_EQ(read, 72u);
        EXPECT_EQ(record[0], n);
    }
    BYTE more[72];
    DWORD read = 99;
    EXPECT_EQ(stream->lpVtbl->Read(stream, more, sizeof more, &read), S_OK); // the read time-out
    EXPECT_EQ(read, 0u);
    stream->lpVtbl->Release(stream);
}

TEST_F(RemoteApi, RequestsOutsideTheAllowListAreRefusedAndLogged) {
    ASSERT_EQ(Connect(), S_OK);
    IRAPIStream *stream = nullptr;
    struct Case {
        const wchar_t *library, *function;
        bool stream;
        HRESULT expected;
    } cases[] = {
        {L"Other.dll", L"Reverse", false, E_ACCESSDENIED},
        {L"Device.dll", L"system", false, E_ACCESSDENIED},
        {L"Device.dll", L"Reverse", true, E_ACCESSDENIED},       // allowed in block mode only
        {L"Device.dll", L"ThreeRecords", false, E_ACCESSDENIED}, // allowed in stream mode only
        {L"Missing.dll", L"Reverse", false, E_FAIL},             // allowed, but cannot be loaded
    };
    for (const Case &c : cases) {
        DWORD size = 0;
        BYTE *output = nullptr;
        HRESULT result =
            CeRapiInvoke(c.library, c.function, 0, nullptr, &size, &output, c.stream ? &stream : nullptr, 0);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(output, nullptr);
    }
    EXPECT_NE(Log().find("refused 127.0.0.1"), std::string::npos);
    EXPECT_NE(Log().find("system (block mode) is not allowed"), std::string::npos);
}

// The library name is resolved once: only the allow-list's own spelling of it reaches the
// loader, and a name the allow-list does not spell exactly (up to case) is refused.
TEST_F(RemoteApi, OnlyTheAllowListsSpellingOfALibraryIsLoaded) {
    using namespace std::string_literals;
    struct Case {
        std::string library, function;
        int32_t result;
    } cases[] = {
        {"dEVICE.dll", "Reverse", 7},
        {"Device.dll\0../planted.dll"s, "Reverse", E_ACCESSDENIED},
        {"Device.dll\0"s, "Reverse", E_ACCESSDENIED},
        {"Device.dll", "Reverse\0x"s, E_ACCESSDENIED},
        {"Device.dll ", "Reverse", E_ACCESSDENIED},
        {"Device.dl", "Reverse", E_ACCESSDENIED},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RawCall({InvokeMode::Block, c.library, c.function, {1}}).result, c.result) << c.library;
    EXPECT_EQ(loader_.Asked(), std::vector<std::string>{"Device.dll"});
}

TEST_F(RemoteApi, ErrorRepliesKeepTheServersFilesToItself) {
    InvokeAnswer answer = RawCall({InvokeMode::Block, "Missing.dll", "Reverse", {}});
    EXPECT_EQ(answer.result, E_FAIL);
    EXPECT_NE(answer.message.find("Missing.dll"), std::string::npos) << answer.message;
    EXPECT_EQ(answer.message.find("/srv/device-libraries"), std::string::npos) << answer.message;
    EXPECT_NE(Log().find("/srv/device-libraries/libMissing.so"),
              std::string::npos); // the server's own log has it
}

TEST_F(RemoteApi, NamesInTheLogCannotForgeLines) {
    RawCall({InvokeMode::Block, "Device.dll\n2026-01-01 00:00:00 velmora-rapid: forged", "Re\\verse\r", {}});
    const std::string log = Log();
    EXPECT_EQ(log.find("\n2026-01-01"), std::string::npos) << log;
    EXPECT_NE(
        log.find("Device.dll\\x0a2026-01-01 00:00:00 velmora-rapid: forged Re\\x5cverse\\x0d (block mode)"),
        std::string::npos)
        << log;
}

TEST_F(RemoteApi, AShortSecretIsRefusedAtStart) {
    server_.reset();
    ServerOptions options;
    options.secret = "short secret";
    Server server(options, loader_);
    std::string error;
    EXPECT_FALSE(server.Start(error));
    EXPECT_NE(error.find("too short (12 bytes"), std::string::npos) << error;
}

TEST_F(RemoteApi, WrongSecretIsRefused) {
    server_.reset();
    StartServer("another secret, not the desktop's");
    EXPECT_EQ(Connect(), E_FAIL);
    EXPECT_EQ(CeRapiInvoke(L"Device.dll", L"Reverse", 0, nullptr, nullptr, nullptr, nullptr, 0),
              RAPI_E_NOT_CONNECTED);
    EXPECT_NE(Log().find("wrong secret"), std::string::npos);
}

TEST_F(RemoteApi, NoServerMeansNoConnection) {
    server_.reset();
    EXPECT_EQ(Connect(), E_FAIL);
}

TEST_F(RemoteApi, ServerKeepsServingAfterGarbageStallsAndHangUps) {
    ServerAddress address{"127.0.0.1", server_->Port()};
    std::string error;
    int stalled = ConnectTo(address, error); // never answers the challenge
    ASSERT_GE(stalled, 0);
    int garbage = ConnectTo(address, error);
    ASSERT_GE(garbage, 0);
    const char junk[] = "\xff\xff\xff\x7fGET / HTTP/1.0\r\n\r\n";
    WriteAll(garbage, junk, sizeof junk);
    int hungUp = ConnectTo(address, error);
    ::close(hungUp);
    // A logged-in peer that announces an oversized request.
    int oversized = ConnectTo(address, error);
    ASSERT_TRUE(Login(oversized, secret_, error)) << error;
    WriteAll(oversized, "\xff\xff\xff\x0f", 4);

    ASSERT_EQ(Connect(), S_OK);
    BYTE input[] = {9};
    DWORD size = 0;
    BYTE *output = nullptr;
    EXPECT_EQ(CeRapiInvoke(L"Device.dll", L"Reverse", 1, input, &size, &output, nullptr, 0), 7);
    std::free(output);
    ::close(stalled);
    ::close(garbage);
    ::close(oversized);
}

// Peers that connect and never log in, or drip their login a byte at a time, take places of
// their own: logged-in calls are served all the while.
TEST_F(RemoteApi, CallsAreServedWhileManyPeersWaitToLogIn) {
    ServerAddress address{"127.0.0.1", server_->Port()};
    std::string error;
    std::vector<int> waiting;
    for (int i = 0; i < 100; ++i)
        waiting.push_back(ConnectTo(address, error)); // idle
    for (int i = 0; i < 20; ++i) {
        int dripping = ConnectTo(address, error);
        WriteAll(dripping, "\x20", 1); // the first byte of its answer's length
        waiting.push_back(dripping);
    }
    ASSERT_EQ(Connect(), S_OK);
    for (BYTE n = 0; n < 20; ++n) {
        DWORD size = 0;
        BYTE *output = nullptr;
        EXPECT_EQ(CeRapiInvoke(L"Device.dll", L"Reverse", 1, &n, &size, &output, nullptr, 0), 7) << int(n);
        std::free(output);
    }
    for (int fd : waiting)
        ::close(fd);
}

// The login and the request must come within one time from the connection on, however the peer
// spreads its bytes; the time is kept on the window layer's clock.
TEST_F(RemoteApi, AHandshakeHasOneDeadlineHoweverItsBytesCome) {
    vwin::ManualClock clock(1000);
    ServerAddress address{"127.0.0.1", server_->Port()};
    std::string error;
    int fd = ConnectTo(address, error);
    ASSERT_GE(fd, 0) << error;
    Bytes greeting;
    ASSERT_EQ(ReadFrame(fd, greeting, std::chrono::seconds(10)), IoResult::Ok); // admitted by now
    const uint64_t step = static_cast<uint64_t>(kHandshakeTimeout.count()) / 4;
    const char proofLength[4] = {32, 0, 0, 0}; // then 32 bytes of proof that never come
    for (char byte : proofLength) {
        ASSERT_TRUE(WriteAll(fd, &byte, 1)); // each byte comes well within any per-read time-out
        clock.Advance(step);
    }
    // Closed once the whole time is over: waiting for it takes no real time.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    char byte;
    EXPECT_LE(::recv(fd, &byte, 1, 0), 0);
    ::close(fd);
    EXPECT_NE(Log().find("did not finish logging in and asking in time"), std::string::npos) << Log();
}

TEST_F(RemoteApi, CallsBeyondTheSessionBudgetAreTurnedAway) {
    server_.reset();
    StartServer(secret_, 1);
    ASSERT_EQ(Connect(), S_OK);
    IRAPIStream *stream = nullptr; // holds the only session while it runs
    // Connect's login check holds the session until the server has seen it close, which a
    // loaded machine may not have done yet: the stream call is asked again until it is let in.
    HRESULT started = E_FAIL;
    for (auto start = std::chrono::steady_clock::now();
         started != S_OK && std::chrono::steady_clock::now() - start < std::chrono::seconds(10);
         std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        started = CeRapiInvoke(L"Device.dll", L"ThreeRecords", 0, nullptr, nullptr, nullptr, &stream, 0);
    ASSERT_EQ(started, S_OK);
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.clear(); // only the refusal below counts
    }
    EXPECT_EQ(CeRapiInvoke(L"Device.dll", L"Reverse", 0, nullptr, nullptr, nullptr, nullptr, 0), E_FAIL);
    EXPECT_NE(Log().find("every session is taken"), std::string::npos) << Log();
    stream->lpVtbl->Release(stream);
}

TEST_F(RemoteApi, StreamEndsWhenTheServerGoes) {
    ASSERT_EQ(Connect(), S_OK);
    IRAPIStream *stream = nullptr;
    ASSERT_EQ(CeRapiInvoke(L"Device.dll", L"ThreeRecords", 0, nullptr, nullptr, nullptr, &stream, 0), S_OK);
    stream->lpVtbl->SetRapiStat(stream, STREAM_TIMEOUT_READ, 1000);
    BYTE record[72];
    DWORD read = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(stream->lpVtbl->Read(stream, record, sizeof record, &read), S_OK);
    server_.reset(); // shuts the connection down
    EXPECT_LT(stream->lpVtbl->Read(stream, record, sizeof record, &read), 0);
    EXPECT_EQ(read, 0u);
    stream->lpVtbl->Release(stream);
}

TEST_F(RemoteApi, BadArgumentsAreRefused) {
    RAPIINIT small{8, nullptr, S_OK};
    EXPECT_EQ(CeRapiInitEx(&small), E_INVALIDARG);
    EXPECT_EQ(CeRapiInitEx(nullptr), E_INVALIDARG);
    EXPECT_EQ(CeRapiInvoke(nullptr, L"Reverse", 0, nullptr, nullptr, nullptr, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(CeRapiInvoke(L"Device.dll", L"Reverse", 4, nullptr, nullptr, nullptr, nullptr, 0),
              E_INVALIDARG);
    EXPECT_EQ(CeRapiInvoke(L"Device.dll", L"Reverse", 0, nullptr, nullptr, nullptr, nullptr, 0),
              RAPI_E_NOT_CONNECTED);
}

} // namespace
} // namespace velmora::rapi
