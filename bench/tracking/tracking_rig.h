// Everything a tracking benchmark runs against, started once per run: a per-user folder of the
// run, velmora-rapid on a free loopback port, the receiver window tracking through the bridge,
// one device program on the debug engine with its application active, a second one started as
// the IDE starts programs (the tracking variable naming the receiver window), and the raw echo
// peer on a Unix-domain socket pair.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "stamped_receiver.h"
#include "vtesting/child_process.h"
#include "vtesting/temp_folder.h"

class TrackingRig {
  public:
    TrackingRig();
    ~TrackingRig();
    TrackingRig(const TrackingRig &) = delete;
    TrackingRig &operator=(const TrackingRig &) = delete;

    // Empty when the rig stands; otherwise what failed.
    const std::string &Failure() const { return failure_; }

    vtesting::ChildProcess &Device() { return *device_; }
    vtesting::ChildProcess &LocalProgram() { return *local_; }
    StampedReceiver &Receiver() { return *receiver_; }
    // Records the receiver has had so far, counted by the benchmarks that make them.
    uint64_t &Delivered() { return delivered_; }
    // This process's end of the socket pair with the echo peer.
    int EchoSocket() const { return echoSocket_; }

  private:
    bool Start();
    bool StartServer();
    bool WaitForTrackingWindow();
    bool StartLocalProgram();

    vtesting::TempHome homeFolder_;
    std::filesystem::path home_;
    std::string failure_;
    std::unique_ptr<vtesting::ChildProcess> server_, device_, local_, echo_;
    std::unique_ptr<StampedReceiver> receiver_;
    bool tracking_ = false;
    uint64_t delivered_ = 0;
    int echoSocket_ = -1;
};
