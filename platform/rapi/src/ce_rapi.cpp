// The desktop side of the remote API: one connection setting per process, and a fresh,
// logged-in socket for every call.
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include "socket_stream.h"
#include "vrapi/protocol.h"
#include "vrapi/rapi.h"
#include "vrapi/secret.h"
#include "vrapi/settings.h"
#include "vwin/text.h"

// Once set, the event stays set, since nothing here clears it: a wait that begins after Set
// returns at once.
struct vrapi_event_tag {
    std::mutex mutex;
    std::condition_variable signalled;
    bool set = false;

    void Set() {
        std::lock_guard<std::mutex> lock(mutex);
        set = true;
        signalled.notify_all();
    }
};

namespace velmora::rapi {
namespace {

// Block-mode functions may take a while (ending tracking waits for the device's window).
constexpr Milliseconds kBlockAnswerTimeout{30000};
// Shorter than the block limit because the server answers a stream call before it runs the
// function, so this wait covers only the lookup and the loading.
constexpr Milliseconds kStreamAnswerTimeout{10000};

// The mutex guards the other fields, which the attempt's thread and the API functions share. The
// session owns the event: a handle given out by CeRapiInitEx dies with the next CeRapiInitEx or
// CeRapiUninit.
struct Session {
    std::mutex mutex;
    bool connected = false;
    ServerAddress address;
    std::string secret;
    RAPI_EVENT event = nullptr;
    std::thread attempt;
};

Session &TheSession() {
    static Session session;
    return session;
}

// Connects and logs in; -1 with a message on failure.
int OpenLoggedIn(const ServerAddress &address, const std::string &secret, std::string &error) {
    // The caller owns the descriptor returned. A refused login closes the socket here, so -1
    // leaves nothing to close.
    int fd = ConnectTo(address, error);
    if (fd >= 0 && !Login(fd, secret, error)) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// The connection attempt of CeRapiInitEx: reads the settings and the secret and proves that the
// server lets us in.
HRESULT Attempt(ServerAddress &address, std::string &secret) {
    std::string error;
    if (!LoadServerAddress(DefaultSettingsPath(), address, error) ||
        !LoadOrCreateSecret(DefaultSecretPath(), secret, error))
        return E_FAIL;
    // Closing right after the login is a case the server expects: its ReadRequest returns Closed
    // and it ends the connection without running anything.
    int fd = OpenLoggedIn(address, secret, error);
    if (fd < 0) return E_FAIL;
    ::close(fd);
    return S_OK;
}

void JoinAttempt(Session &session) {
    if (session.attempt.joinable()) session.attempt.join();
}

std::string Narrow(const wchar_t *text) {
    return text ? vwin::WideToUtf8(text) : std::string();
}

} // namespace
} // namespace velmora::rapi

using namespace velmora::rapi;

extern "C" {

HRESULT CeRapiInitEx(RAPIINIT *pInit) {
    if (pInit == nullptr || pInit->cbSize < 12) return E_INVALIDARG;
    Session &session = TheSession();
    std::lock_guard<std::mutex> lock(session.mutex);
    JoinAttempt(session);
    delete session.event;
    session.event = new vrapi_event_tag;
    session.connected = false;
    pInit->heRapiInit = session.event;
    pInit->hrRapiInit = E_FAIL;
    // The thread writes to pInit after this function has returned, so the caller must keep the
    // structure alive until the event is set.
    session.attempt = std::thread([pInit, &session, event = session.event] {
        ServerAddress address;
        std::string secret;
        HRESULT result = Attempt(address, secret);
        {
            std::lock_guard<std::mutex> sessionLock(session.mutex);
            session.address = address;
            session.secret = secret;
            session.connected = SUCCEEDED(result);
        }
        // Written before Set, so a caller woken by RapiWaitForEvent reads the final result and
        // finds the session already updated.
        pInit->hrRapiInit = result;
        event->Set();
    });
    return S_OK;
}

// A null event counts as a time-out at once. A timeout of 0 only asks whether the event is set.
DWORD RapiWaitForEvent(RAPI_EVENT event, DWORD timeoutMs) {
    if (event == nullptr) return RAPI_WAIT_TIMEOUT;
    std::unique_lock<std::mutex> lock(event->mutex);
    bool set =
        event->signalled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [event] { return event->set; });
    return set ? RAPI_WAIT_OBJECT_0 : RAPI_WAIT_TIMEOUT;
}

HRESULT CeRapiUninit(void) {
    Session &session = TheSession();
    std::unique_lock<std::mutex> lock(session.mutex);
    // Taking the thread out of the session under the lock leaves a second caller nothing to join.
    std::thread attempt = std::move(session.attempt);
    lock.unlock();
    if (attempt.joinable()) attempt.join(); // the attempt itself takes the lock at its end
    lock.lock();
    // Read after the join, so an attempt that succeeds while this call waits still yields S_OK.
    // Calling again without a new CeRapiInitEx yields E_FAIL.
    bool wasConnected = session.connected;
    session.connected = false;
    delete session.event;
    session.event = nullptr;
    return wasConnected ? S_OK : E_FAIL;
}

HRESULT CeRapiInvoke(const wchar_t *pDllPath, const wchar_t *pFunctionName, DWORD cbInput, BYTE *pInput,
                     DWORD *pcbOutput, BYTE **ppOutput, IRAPIStream **ppIRAPIStream, DWORD /*dwReserved*/) {
    // Cleared before any check, so the error returns below leave the caller with 0 and null
    // instead of stale values.
    if (pcbOutput) *pcbOutput = 0;
    if (ppOutput) *ppOutput = nullptr;
    if (ppIRAPIStream) *ppIRAPIStream = nullptr;
    if (pDllPath == nullptr || pFunctionName == nullptr || (cbInput > 0 && pInput == nullptr))
        return E_INVALIDARG;

    Session &session = TheSession();
    ServerAddress address;
    std::string secret;
    {
        // Copies are taken so that the network work below runs without the lock and calls can
        // overlap.
        std::lock_guard<std::mutex> lock(session.mutex);
        if (!session.connected) return RAPI_E_NOT_CONNECTED;
        address = session.address;
        secret = session.secret;
    }

    std::string error;
    int fd = OpenLoggedIn(address, secret, error);
    if (fd < 0) return E_FAIL;
    // A non-null ppIRAPIStream selects stream mode. The mode is part of the server's allow-list
    // match, so a function listed for the other mode is refused.
    InvokeRequest request{ppIRAPIStream ? InvokeMode::Stream : InvokeMode::Block, Narrow(pDllPath),
                          Narrow(pFunctionName), Bytes(pInput, pInput + cbInput)};
    InvokeAnswer answer;
    bool answered = WriteRequest(fd, request) &&
                    ReadAnswer(fd, answer, ppIRAPIStream ? kStreamAnswerTimeout : kBlockAnswerTimeout, error);
    if (!answered) {
        ::close(fd);
        return E_FAIL;
    }
    // On success the stream takes over fd, hence no close on this path. A failed result falls
    // through, closes the socket and leaves the stream pointer null.
    if (ppIRAPIStream && SUCCEEDED(answer.result)) {
        *ppIRAPIStream = NewSocketStream(fd);
        return answer.result;
    }
    ::close(fd);
    // The buffer comes from malloc and belongs to the caller, who must release it with free. The
    // size is reported only together with a buffer; an empty output leaves null and 0.
    if (ppOutput && !answer.output.empty()) {
        *ppOutput = static_cast<BYTE *>(std::malloc(answer.output.size()));
        if (*ppOutput == nullptr) return E_FAIL;
        std::memcpy(*ppOutput, answer.output.data(), answer.output.size());
        if (pcbOutput) *pcbOutput = static_cast<DWORD>(answer.output.size());
    }
    return answer.result;
}

} // extern "C"
