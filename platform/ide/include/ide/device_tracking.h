#pragma once
// Following a device's states in the tree control: the "connect to device" entry that the hosts
// bind to a menu entry (the Studio) or an option (the command line).
//
// A device is any machine that runs velmora-rapid, named by host and port. Connecting loads the
// bridge (Tessaro) and starts it with the tree window, which from then on gets every state change
// that the debug programs on the device report. The connection ends on request, when the
// debugger stops (the IDE goes back to design mode), and with this object.
//
// The address reaches the bridge's remote API through its settings file ("rapi.conf" in the
// per-user folder), where it also reads the secret: a device once connected to is the one that
// the next connection without an address goes to, in this host and in any other of the user.
//
// The tree window is the host's current control's, or else the window that the tracking variable
// "qor_vcdev_info_var" of this process names (the control publishes its tree window there).

#include <cstdint>
#include <optional>
#include <string>

#include "ide/event_source.h"
#include "ide/events.h"

struct vwin_window_tag;

namespace velmora::ide {

class Ide;

struct DeviceAddress {
    std::string host;
    std::uint16_t port = 0;
};

struct DeviceConnectResult {
    bool connected = false;
    std::string message; // why not, when not connected
};

class DeviceTracking final : private DteEventsSink {
  public:
    using TreeWindow = vwin_window_tag *; // a window handle of the window layer (HWND)

    // bridgeLibrary: the path of libTessaro.so; empty for the one installed beside this library.
    explicit DeviceTracking(Ide &ide, std::string bridgeLibrary = {});
    ~DeviceTracking() override;
    DeviceTracking(const DeviceTracking &) = delete;
    DeviceTracking &operator=(const DeviceTracking &) = delete;

    // Connects to the device (none: the one the settings name) and sends its states to the tree
    // window (none: the window the tracking variable names). An earlier connection ends first.
    DeviceConnectResult Connect(const std::optional<DeviceAddress> &device, TreeWindow treeWindow = nullptr);
    // Ends tracking on the device and the connection; nothing when not connected.
    void Disconnect();
    bool Connected() const { return connected_; }

    // The window the tracking variable of this process names; nullptr without one.
    static TreeWindow TrackingVariableWindow();

  private:
    void ModeChanged(IdeMode lastMode) override;
    std::string LoadBridge();

    Ide &ide_;
    std::string bridgeLibrary_;
    Cookie cookie_ = 0;
    void *bridge_ = nullptr; // the loaded library
    int (*init_)(TreeWindow) = nullptr;
    int (*uninit_)() = nullptr;
    bool connected_ = false;
};

} // namespace velmora::ide
