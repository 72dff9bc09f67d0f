// The remote API server, held against peers that do not know the secret.
//
// - One deadline (5 s) for the whole handshake, from the connection up to the request, kept on the
//   window layer's clock (vwin::GetTickCount64; tests install a vwin::ManualClock): a watching
//   thread (a vwin message loop with a one-shot timer for the next deadline) shuts the connections
//   down whose time is up. The handshake's reads have no time-out of their own.
// - Budgets of their own: at most 64 peers waiting to log in (when all places are taken, the one
//   waiting longest is dropped for the newcomer) and 32 logged-in sessions (a login beyond them is
//   answered "the server is busy"). Idle or dripping peers therefore never keep logged-in calls
//   out. The listen backlog is SOMAXCONN.
// - The library name is resolved once: the request must name an allow-list entry exactly, up to
//   ASCII case, over its whole length (a NUL anywhere is refused), and the loader is given the
//   allow-list's own spelling, so what was checked is what is loaded. FolderLoader also refuses
//   names with a slash or a NUL.
// - Replies never name the server's files ("cannot run F of L on this device"); the log has the
//   full reason. Names a peer sent are logged escaped (EscapedForLog: anything but printable ASCII,
//   and the backslash, as \xNN), so they cannot forge or split log lines.
// - A secret shorter than 16 bytes is refused, by Server::Start and by the secret file's reader.
#include "vrapi/server.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vrapi/secret.h"
#include "socket_stream.h"
#include "vbase/case_compare.h"
#include "vwin/win.h"

namespace velmora::rapi {
namespace {

// Posted to the watching thread when a deadline was added.
constexpr UINT kDeadlineAdded = WM_USER;

std::string PeerName(const sockaddr_storage &address) {
    char host[NI_MAXHOST] = "?", port[NI_MAXSERV] = "?";
    ::getnameinfo(reinterpret_cast<const sockaddr *>(&address), sizeof address, host, sizeof host, port,
                  sizeof port, NI_NUMERICHOST | NI_NUMERICSERV);
    return std::string(host) + ":" + port;
}

const char *ModeName(InvokeMode mode) {
    return mode == InvokeMode::Stream ? "stream" : "block";
}

} // namespace

std::string EscapedForLog(const std::string &name) {
    std::string out;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

FolderLoader::~FolderLoader() {
    for (auto &entry : loaded_)
        ::dlclose(entry.second);
}

RAPI_EXT_FN FolderLoader::Find(const std::string &library, const std::string &function, std::string &error) {
    if (library.empty() || library.find_first_of(std::string("/\0", 2)) != std::string::npos ||
        function.find('\0') != std::string::npos) {
        error = "not a library name: " + EscapedForLog(library);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::string stem = library;
    if (stem.size() > 4 && vbase::EndsWithIgnoringCase(stem, ".dll")) stem.resize(stem.size() - 4);
    std::string file = folder_ + "/lib" + stem + ".so";
    void *&module = loaded_[file];
    if (module == nullptr) module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        loaded_.erase(file);
        const char *why = ::dlerror();
        error = "cannot load " + file + (why ? std::string(": ") + why : std::string());
        return nullptr;
    }
    void *symbol = ::dlsym(module, function.c_str());
    if (symbol == nullptr) error = "no function " + function + " in " + file;
    return reinterpret_cast<RAPI_EXT_FN>(symbol);
}

Server::Server(ServerOptions options, FunctionLoader &loader)
    : options_(std::move(options)), loader_(loader) {}

Server::~Server() {
    Stop();
}

bool Server::Start(std::string &error) {
    if (!CheckSecretStrength(options_.secret, error)) {
        error = "cannot serve: " + error;
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    addrinfo *found = nullptr;
    std::string port = std::to_string(options_.port);
    if (int rc = ::getaddrinfo(options_.address.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "cannot listen on " + options_.address + ": " + ::gai_strerror(rc);
        return false;
    }
    listenFd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // A long backlog: connections that wait there cost the server nothing, and a burst of idle
    // peers must not make the kernel refuse the ones that follow.
    bool listening = listenFd_ >= 0 && ::bind(listenFd_, found->ai_addr, found->ai_addrlen) == 0 &&
                     ::listen(listenFd_, SOMAXCONN) == 0;
    ::freeaddrinfo(found);
    if (!listening) {
        error = "cannot listen on " + options_.address + ":" + port + ": " + std::strerror(errno);
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 &>(bound).sin6_port
                                              : reinterpret_cast<sockaddr_in &>(bound).sin_port);
    std::promise<void> watching;
    watchThread_ = std::thread([this, &watching] {
        watchThreadId_ = vwin::GetCurrentThreadId();
        watching.set_value();
        WatchLoop();
    });
    watching.get_future().wait();
    acceptThread_ = std::thread(&Server::AcceptLoop, this);
    return true;
}

void Server::Stop() {
    if (listenFd_ < 0) return;
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR); // wakes the accept loop at once
    acceptThread_.join();
    vwin::PostThreadMessage(watchThreadId_, WM_QUIT, 0, 0);
    watchThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        // Each connection's thread takes itself off the list as it ends.
        for (Connection &connection : connections_) {
            ::shutdown(connection.fd, SHUT_RDWR);
            threads.push_back(std::move(connection.thread));
        }
        for (std::thread &thread : finished_)
            threads.push_back(std::move(thread));
        finished_.clear();
    }
    for (std::thread &thread : threads)
        if (thread.joinable()) thread.join();
}

void Server::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, -1) <= 0 || stopping_) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr *>(&address), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: let connections end before taking the next.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                ::poll(nullptr, 0, 10);
            continue;
        }
        Admit(fd, PeerName(address));
    }
}

void Server::Admit(int fd, std::string peer) {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    for (std::thread &thread : finished_)
        thread.join();
    finished_.clear();
    if (CountLocked(Stage::LoggingIn) >= std::max<size_t>(options_.maxWaitingPeers, 1)) {
        auto oldest = std::find_if(connections_.begin(), connections_.end(),
                                   [](const Connection &c) { return c.stage == Stage::LoggingIn; });
        DropLocked(*oldest, "too many peers waiting to log in");
    }
    Connection &connection = connections_.emplace_back();
    connection.fd = fd;
    connection.peer = std::move(peer);
    connection.deadlineMs = vwin::GetTickCount64() + static_cast<uint64_t>(options_.handshakeTime.count());
    connection.thread = std::thread(&Server::Serve, this, &connection);
    vwin::PostThreadMessage(watchThreadId_, kDeadlineAdded, 0, 0);
}

void Server::WatchLoop() {
    UINT_PTR timer = 0;
    MSG msg;
    while (vwin::GetMessage(&msg)) { // a posted deadline or the timer of the next one
        for (;;) {
            const uint64_t lookedAt = vwin::GetTickCount64();
            long wait;
            {
                std::lock_guard<std::mutex> lock(connectionsMutex_);
                wait = DropOverdueLocked();
            }
            if (wait < 0) {
                if (timer != 0) vwin::KillTimer(nullptr, timer);
                break;
            }
            timer = vwin::SetOneShotTimer(nullptr, timer, static_cast<UINT>(wait));
            // The timer counts from the time it was set: when the clock moved since the look,
            // look again rather than late.
            if (vwin::GetTickCount64() == lookedAt) break;
        }
    }
}

long Server::DropOverdueLocked() {
    const uint64_t now = vwin::GetTickCount64();
    long next = -1;
    for (Connection &connection : connections_) {
        if (connection.stage != Stage::LoggingIn && connection.stage != Stage::LoggedIn) continue;
        if (connection.deadlineMs <= now) {
            DropLocked(connection, "did not finish logging in and asking in time");
            continue;
        }
        long left = static_cast<long>(connection.deadlineMs - now);
        if (next < 0 || left < next) next = left;
    }
    return next;
}

void Server::DropLocked(Connection &connection, const std::string &why) {
    Log("dropped " + connection.peer + ": " + why);
    ::shutdown(connection.fd, SHUT_RDWR); // the connection's thread sees its reads fail
    connection.stage = Stage::Dropped;
    connection.dropped = why;
}

size_t Server::CountLocked(Stage stage) const {
    return static_cast<size_t>(std::count_if(connections_.begin(), connections_.end(),
                                             [stage](const Connection &c) { return c.stage == stage; }));
}

bool Server::BeginSession(Connection *connection) {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    if (connection->stage != Stage::LoggingIn) return false;
    if (CountLocked(Stage::LoggedIn) + CountLocked(Stage::Working) >= options_.maxSessions) {
        connection->dropped = "refused: every session is taken";
        return false;
    }
    connection->stage = Stage::LoggedIn;
    return true;
}

const AllowedFunction *Server::Resolve(const InvokeRequest &request) const {
    // A NUL would end the name early for anything that reads it as C text.
    if (request.library.find('\0') != std::string::npos || request.function.find('\0') != std::string::npos)
        return nullptr;
    for (const AllowedFunction &allowed : options_.allowed)
        if (vbase::EqualsIgnoringCase(allowed.library, request.library) &&
            allowed.function == request.function && allowed.mode == request.mode)
            return &allowed;
    return nullptr;
}

void Server::Serve(Connection *connection) {
    const int fd = connection->fd;
    const std::string &peer = connection->peer;
    std::string error;
    InvokeRequest request;
    IRAPIStream *stream = nullptr; // owns fd once the function has it
    // A connection the server dropped has had its line in the log already.
    auto logFailure = [&] {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        if (connection->stage != Stage::Dropped)
            Log(peer + ": " + (connection->dropped.empty() ? error : connection->dropped));
    };
    if (!AcceptLogin(fd, options_.secret, error)) {
        logFailure();
    } else if (!BeginSession(connection)) {
        logFailure();
        WriteAnswer(fd, {E_FAIL, "the server is busy", {}});
    } else if (RequestResult read = ReadRequest(fd, request, error); read == RequestResult::Bad) {
        logFailure();
    } else if (read == RequestResult::Closed) {
        // A login check: nothing to do.
    } else if (const AllowedFunction *allowed = Resolve(request); allowed == nullptr) {
        Log("refused " + peer + ": " + EscapedForLog(request.library) + " " +
            EscapedForLog(request.function) + " (" + ModeName(request.mode) + " mode) is not allowed");
        WriteAnswer(fd, {E_ACCESSDENIED, "not allowed: " + request.library + " " + request.function, {}});
    } else {
        Run(connection, *allowed, request, stream);
    }
    Finish(connection, stream);
}

void Server::Run(Connection *connection, const AllowedFunction &allowed, InvokeRequest &request,
                 IRAPIStream *&stream) {
    const int fd = connection->fd;
    const std::string &peer = connection->peer;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        if (connection->stage != Stage::LoggedIn) return; // the deadline came with the request
        connection->stage = Stage::Working;
    }
    // Check and load go by the allow-list's own spelling: the peer's spelling never names a file.
    std::string error;
    RAPI_EXT_FN fn = loader_.Find(allowed.library, allowed.function, error);
    if (fn == nullptr) {
        Log(peer + ": " + error);
        WriteAnswer(
            fd,
            {E_FAIL, "cannot run " + allowed.function + " of " + allowed.library + " on this device", {}});
    } else if (request.mode == InvokeMode::Block) {
        Log(peer + ": " + allowed.function);
        DWORD outputSize = 0;
        BYTE *output = nullptr;
        HRESULT result =
            fn(static_cast<DWORD>(request.input.size()), request.input.data(), &outputSize, &output, nullptr);
        Bytes outputBytes(output, output + (output ? outputSize : 0));
        std::free(output);
        WriteAnswer(fd, {result, {}, outputBytes});
    } else if (WriteAnswer(fd, {S_OK, {}, {}})) {
        Log(peer + ": " + allowed.function + " (stream)");
        stream = NewSocketStream(fd);
        fn(static_cast<DWORD>(request.input.size()), request.input.data(), nullptr, nullptr, stream);
    }
}

void Server::Finish(Connection *connection, IRAPIStream *stream) {
    // Closing and forgetting the descriptor happen together, so that neither Stop, the watching
    // thread nor a new connection that gets the same number ever sees a stale entry.
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    if (stream)
        stream->lpVtbl->Release(stream);
    else
        ::close(connection->fd);
    auto self = std::find_if(connections_.begin(), connections_.end(),
                             [connection](const Connection &c) { return &c == connection; });
    if (self->thread.joinable()) finished_.push_back(std::move(self->thread));
    connections_.erase(self);
}

void Server::Log(const std::string &line) const {
    if (options_.log) options_.log(line);
}

} // namespace velmora::rapi
