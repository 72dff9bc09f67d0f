// The device side of the remote API: a server that logs each peer in, then runs the one
// function it asks for, provided the allow-list names that library, function and mode.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vrapi/protocol.h"
#include "vrapi/rapi.h"

namespace velmora::rapi {

struct AllowedFunction {
    std::string library;  // the name a desktop asks for, compared without regard to case
    std::string function; // compared exactly
    InvokeMode mode;
};

// Finds a device function; the real one loads the library from a folder.
class FunctionLoader {
  public:
    virtual ~FunctionLoader() = default;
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
    void AcceptLoop();
    void Serve(int fd, std::string peer);
    bool Permits(const InvokeRequest &request) const;
    void Log(const std::string &line) const;

    ServerOptions options_;
    FunctionLoader &loader_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex connectionsMutex_;
    std::map<int, std::thread> connections_;
    std::vector<std::thread> finished_;
};

} // namespace velmora::rapi
