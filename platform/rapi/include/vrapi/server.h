// The device side of the remote API: a server that logs each peer in, then runs the one
// function it asks for, provided the allow-list names that library, function and mode.
//
// Peers that have not logged in yet cannot crowd out those that have: the two have budgets of
// their own. A peer has one deadline for its whole handshake, from its connection up to its
// request, kept on the window layer's clock (vwin::GetTickCount64, which a vwin::ManualClock
// replaces in tests) by a thread that shuts the connections down whose time is up. When every
// place for peers that have not logged in yet is taken, the one waiting longest makes room for
// the newcomer, so idle peers cannot keep anyone out for long.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vrapi/protocol.h"
#include "vrapi/rapi.h"

namespace velmora::rapi {

struct AllowedFunction {
    std::string library;  // the name a desktop asks for, compared without regard to ASCII case
    std::string function; // compared exactly
    InvokeMode mode;
};

// Finds a device function; the real one loads the library from a folder.
class FunctionLoader {
  public:
    virtual ~FunctionLoader() = default;
    // library is the allow-list's own spelling of the name. error may name files of the server:
    // it goes to the server's log, never to the peer.
    virtual RAPI_EXT_FN Find(const std::string &library, const std::string &function, std::string &error) = 0;
};

// Loads "X.dll" as "libX.so" from one folder, once, and keeps it loaded.
class FolderLoader : public FunctionLoader {
  public:
    explicit FolderLoader(std::string folder) : folder_(std::move(folder)) {}
    ~FolderLoader() override;
    RAPI_EXT_FN Find(const std::string &library, const std::string &function, std::string &error) override;

  private:
    std::string folder_;
    std::mutex mutex_;
    std::map<std::string, void *> loaded_;
};

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0; // 0 picks a free port
    std::string secret;
    std::vector<AllowedFunction> allowed;
    std::function<void(const std::string &)> log;
    size_t maxWaitingPeers = 64; // connected, not logged in yet
    size_t maxSessions = 32;     // logged in
    Milliseconds handshakeTime = kHandshakeTimeout;
};

class Server {
  public:
    Server(ServerOptions options, FunctionLoader &loader);
    ~Server();

    // Binds and listens; false with a message on failure. Port() then tells the bound port.
    bool Start(std::string &error);
    uint16_t Port() const { return port_; }
    // Stops accepting, ends open connections and waits for their threads.
    void Stop();

  private:
    enum class Stage { LoggingIn, LoggedIn, Working, Dropped };
    struct Connection {
        int fd;
        std::string peer;
        std::thread thread;
        Stage stage = Stage::LoggingIn;
        uint64_t deadlineMs = 0; // while logging in or logged in
        std::string dropped;     // why the server shut the connection down
    };

    void AcceptLoop();
    void Admit(int fd, std::string peer);
    void WatchLoop();
    // Shuts down the connections whose handshake is over time; milliseconds until the next
    // deadline, -1 without one. Runs under the lock.
    long DropOverdueLocked();
    void DropLocked(Connection &connection, const std::string &why);
    size_t CountLocked(Stage stage) const;
    void Serve(Connection *connection);
    // Moves a connection that logged in to the sessions; false when they are all taken.
    bool BeginSession(Connection *connection);
    void Run(Connection *connection, const AllowedFunction &allowed, InvokeRequest &request,
             IRAPIStream *&stream);
    void Finish(Connection *connection, IRAPIStream *stream);
    const AllowedFunction *Resolve(const InvokeRequest &request) const;
    void Log(const std::string &line) const;

    ServerOptions options_;
    FunctionLoader &loader_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::thread watchThread_;
    std::atomic<DWORD> watchThreadId_{0};
    mutable std::mutex connectionsMutex_;
    std::list<Connection> connections_;
    std::vector<std::thread> finished_;
};

// A name as the log shows it: printable ASCII stays, anything else (line breaks among them)
// becomes \xNN, so a peer cannot forge or break log lines.
std::string EscapedForLog(const std::string &name);

} // namespace velmora::rapi
