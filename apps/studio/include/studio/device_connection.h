// The device connection for state tracking: the host and port of the device's velmora-rapid,
// kept in "rapi.conf" in the per-user folder (where the bridge reads them), then the bridge
// Tessaro loaded and EST_InitRAPI called with the tree window, which the control names in the
// process environment ("qor_vcdev_info_var"). Disconnecting calls EST_UnInitRAPI. The bridge
// stays loaded for the process once it was.
#pragma once

#include <cstdint>
#include <string>

#include "vwin/win_types.h"

namespace velmora::studio {

struct DeviceAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 49830;
};

class DeviceConnection {
  public:
    DeviceConnection(std::string settingsFile, std::string libraryFolder);
    ~DeviceConnection();

    // What rapi.conf holds now (the defaults without it); *error says why a file was not read.
    DeviceAddress Address(std::string *error = nullptr) const;
    // Writes the address and connects; false with the reason in *error.
    bool Connect(const DeviceAddress &address, std::string *error = nullptr);
    void Disconnect();
    bool Connected() const { return connected_; }

    // The tree window the control published; null when none is.
    static HWND TreeWindow();

  private:
    bool LoadBridge(std::string *error);

    std::string settingsFile_;
    std::string libraryFolder_;
    BOOL (*init_)(HWND) = nullptr;
    BOOL (*uninit_)() = nullptr;
    bool connected_ = false;
};

} // namespace velmora::studio
