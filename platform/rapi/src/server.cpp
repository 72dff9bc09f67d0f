#include "vrapi/server.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "socket_stream.h"
#include "vbase/case_compare.h"

namespace velmora::rapi {
namespace {

// Open connections beyond this are refused at once: a stalled or hostile peer cannot use up
// the server's threads.
constexpr size_t kMaxConnections = 32;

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

FolderLoader::~FolderLoader() {
    for (auto &entry : loaded_)
        ::dlclose(entry.second);
}

RAPI_EXT_FN FolderLoader::Find(const std::string &library, const std::string &function, std::string &error) {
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
    bool listening = listenFd_ >= 0 && ::bind(listenFd_, found->ai_addr, found->ai_addrlen) == 0 &&
                     ::listen(listenFd_, 16) == 0;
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
    acceptThread_ = std::thread(&Server::AcceptLoop, this);
    return true;
}

void Server::Stop() {
    if (listenFd_ < 0) return;
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR); // wakes the accept loop at once
    acceptThread_.join();
    ::close(listenFd_);
    listenFd_ = -1;
    std::map<int, std::thread> open;
    std::vector<std::thread> finished;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        for (auto &entry : connections_)
            ::shutdown(entry.first, SHUT_RDWR);
        open.swap(connections_);
        finished.swap(finished_);
    }
    for (auto &entry : open)
        entry.second.join();
    for (auto &thread : finished)
        thread.join();
}

void Server::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, -1) <= 0 || stopping_) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr *>(&address), &length, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string peer = PeerName(address);
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        for (auto &thread : finished_)
            thread.join();
        finished_.clear();
        if (connections_.size() >= kMaxConnections) {
            Log("refused " + peer + ": too many open connections");
            ::close(fd);
            continue;
        }
        connections_[fd] = std::thread(&Server::Serve, this, fd, peer);
    }
}

bool Server::Permits(const InvokeRequest &request) const {
    for (const AllowedFunction &allowed : options_.allowed)
        if (vbase::EqualsIgnoringCase(allowed.library, request.library) &&
            allowed.function == request.function && allowed.mode == request.mode)
            return true;
    return false;
}

void Server::Serve(int fd, std::string peer) {
    std::string error;
    InvokeRequest request;
    IRAPIStream *stream = nullptr; // owns fd once the function has it
    RequestResult read = RequestResult::Bad;
    if (!AcceptLogin(fd, options_.secret, error) ||
        (read = ReadRequest(fd, request, error)) == RequestResult::Bad) {
        Log(peer + ": " + error);
    } else if (read == RequestResult::Closed) {
        // A login check: nothing to do.
    } else if (!Permits(request)) {
        Log("refused " + peer + ": " + request.library + " " + request.function + " (" +
            ModeName(request.mode) + " mode) is not allowed");
        WriteAnswer(fd, {E_ACCESSDENIED, "not allowed: " + request.library + " " + request.function, {}});
    } else if (RAPI_EXT_FN fn = loader_.Find(request.library, request.function, error); fn == nullptr) {
        Log(peer + ": " + error);
        WriteAnswer(fd, {E_FAIL, error, {}});
    } else if (request.mode == InvokeMode::Block) {
        Log(peer + ": " + request.function);
        DWORD outputSize = 0;
        BYTE *output = nullptr;
        HRESULT result =
            fn(static_cast<DWORD>(request.input.size()), request.input.data(), &outputSize, &output, nullptr);
        Bytes outputBytes(output, output + (output ? outputSize : 0));
        std::free(output);
        WriteAnswer(fd, {result, {}, outputBytes});
    } else if (WriteAnswer(fd, {S_OK, {}, {}})) {
        Log(peer + ": " + request.function + " (stream)");
        stream = NewSocketStream(fd);
        fn(static_cast<DWORD>(request.input.size()), request.input.data(), nullptr, nullptr, stream);
    }

    // Closing and forgetting the descriptor happen together, so that neither Stop nor a new
    // connection that gets the same number ever sees a stale entry.
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    if (stream)
        stream->lpVtbl->Release(stream);
    else
        ::close(fd);
    auto self = connections_.find(fd);
    if (self != connections_.end()) {
        finished_.push_back(std::move(self->second));
        connections_.erase(self);
    }
}

void Server::Log(const std::string &line) const {
    if (options_.log) options_.log(line);
}

} // namespace velmora::rapi
