// The bridge is loaded when first connected through, and kept until this object goes: its reader
// thread may still be ending after a disconnect that gave up waiting for it.
#include "ide/device_tracking.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "ide/ide.h"
#include "velmora/files/file_access.h"
#include "vrapi/settings.h"
#include "vwin/handle.h"
#include "vwin/library.h"

namespace velmora::ide {
namespace {

constexpr char kTrackingVariable[] = "qor_vcdev_info_var";
constexpr char kBridgeFile[] = "libTessaro.so";

// libTessaro.so in the folder this library was loaded from: the two are installed together.
std::string InstalledBridge() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&InstalledBridge), &info) == 0 || info.dli_fname == nullptr)
        return kBridgeFile;
    return (std::filesystem::path(info.dli_fname).parent_path() / kBridgeFile).string();
}

// Puts back the settings file as it was before a device was named: its bytes, or no file.
void RestoreSettings(const std::string &path, const std::optional<std::string> &bytes) {
    if (bytes) {
        files::ReplaceFileSafely(path, *bytes);
    } else {
        std::error_code ignored; // nothing to remove is as good as removed
        std::filesystem::remove(path, ignored);
    }
}

std::string Describe(const rapi::ServerAddress &address) {
    return address.host + " port " + std::to_string(address.port);
}

} // namespace

DeviceTracking::DeviceTracking(Ide &ide, std::string bridgeLibrary)
    : ide_(ide), bridgeLibrary_(bridgeLibrary.empty() ? InstalledBridge() : std::move(bridgeLibrary)) {
    cookie_ = ide_.GetEvents().GetDteEvents().Advise(*this);
}

DeviceTracking::~DeviceTracking() {
    ide_.GetEvents().GetDteEvents().Unadvise(cookie_);
    Disconnect();
    if (bridge_) vwin::FreeLibrary(static_cast<HMODULE>(bridge_));
}

DeviceTracking::TreeWindow DeviceTracking::TrackingVariableWindow() {
    const char *text = std::getenv(kTrackingVariable);
    return text ? vwin::HandleFromText(text) : nullptr;
}

std::string DeviceTracking::LoadBridge() {
    if (bridge_) return {};
    HMODULE library = vwin::LoadLibrary(bridgeLibrary_.c_str());
    if (library == nullptr)
        return "cannot load the bridge " + bridgeLibrary_ + ": " + vwin::LastLibraryError();
    auto init = reinterpret_cast<int (*)(TreeWindow)>(vwin::GetProcAddress(library, "EST_InitRAPI"));
    auto uninit = reinterpret_cast<int (*)()>(vwin::GetProcAddress(library, "EST_UnInitRAPI"));
    if (init == nullptr || uninit == nullptr) {
        vwin::FreeLibrary(library);
        return bridgeLibrary_ + " is no device tracking bridge: it lacks EST_InitRAPI or EST_UnInitRAPI";
    }
    bridge_ = library;
    init_ = init;
    uninit_ = uninit;
    return {};
}

DeviceConnectResult DeviceTracking::Connect(const std::optional<DeviceAddress> &device,
                                            TreeWindow treeWindow) {
    Disconnect();
    if (treeWindow == nullptr) treeWindow = TrackingVariableWindow();
    if (treeWindow == nullptr) return {false, "there is no tree window to show the device's states in"};
    if (std::string failed = LoadBridge(); !failed.empty()) return {false, failed};

    const std::string settings = rapi::DefaultSettingsPath();
    rapi::ServerAddress address;
    std::string error;
    // A device named here replaces the remembered one only when the connection comes up.
    std::optional<std::string> remembered;
    if (device) {
        remembered = files::ReadRegularFile(settings);
        address = {device->host, device->port};
        if (!rapi::SaveServerAddress(settings, address, error)) return {false, error};
    } else if (!rapi::LoadServerAddress(settings, address, error)) {
        return {false, error};
    }
    if (!init_(treeWindow)) {
        if (device) RestoreSettings(settings, remembered);
        return {false, "the device at " + Describe(address) +
                           " did not let us in: velmora-rapid does not run there, cannot be reached, or "
                           "does not know this user's secret"};
    }
    connected_ = true;
    return {true, {}};
}

void DeviceTracking::Disconnect() {
    if (!connected_) return;
    uninit_();
    connected_ = false;
}

void DeviceTracking::ModeChanged(IdeMode lastMode) {
    if (lastMode == IdeMode::Debug) Disconnect(); // the debugger stopped
}

} // namespace velmora::ide
