/*
 * Keeps one tracking connection to a device, made through two functions looked up in a bridge
 * library at run time. Connect checks the address and the tree window, writes the address to the
 * settings file, loads the bridge, ends the old connection and then starts the new one. Address
 * reads the same file back. connected_ records that a started connection still has to be ended,
 * which the destructor does at the latest.
 */
#include "studio/device_connection.h"

#include <cstdlib>

#include "vrapi/settings.h"
#include "velmora/files/file_access.h"
#include "vwin/handle.h"
#include "vwin/library.h"

namespace velmora::studio {

DeviceConnection::DeviceConnection(std::string settingsFile, std::string libraryFolder)
    : settingsFile_(std::move(settingsFile)), libraryFolder_(std::move(libraryFolder)) {}

DeviceConnection::~DeviceConnection() {
    Disconnect();
}

// When the file cannot be read, the result is a default DeviceAddress and the reason goes to
// error, if one was passed.
DeviceAddress DeviceConnection::Address(std::string *error) const {
    rapi::ServerAddress read;
    std::string problem;
    DeviceAddress address;
    if (!rapi::LoadServerAddress(settingsFile_, read, problem)) {
        if (error) *error = problem;
        return address;
    }
    address.host = read.host;
    address.port = read.port;
    return address;
}

HWND DeviceConnection::TreeWindow() {
    const char *text = std::getenv("qor_vcdev_info_var");
    return text ? vwin::HandleFromText(text) : nullptr;
}

bool DeviceConnection::LoadBridge(std::string *error) {
    if (init_ && uninit_) return true;
    const std::string path = libraryFolder_ + "/libTessaro.so";
    HMODULE bridge = vwin::LoadLibrary(path.c_str());
    if (!bridge) {
        if (error) *error = "The bridge " + path + " cannot be loaded: " + vwin::LastLibraryError();
        return false;
    }
    init_ = reinterpret_cast<BOOL (*)(HWND)>(vwin::GetProcAddress(bridge, "EST_InitRAPI"));
    uninit_ = reinterpret_cast<BOOL (*)()>(vwin::GetProcAddress(bridge, "EST_UnInitRAPI"));
    // One function without the other is no use, so both pointers go back to null and the next call
    // tries the library again.
    if (!init_ || !uninit_) {
        if (error) *error = "The bridge " + path + " has no EST_InitRAPI or EST_UnInitRAPI.";
        init_ = nullptr;
        uninit_ = nullptr;
        return false;
    }
    return true;
}

bool DeviceConnection::Connect(const DeviceAddress &address, std::string *error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    // A blank, a line break or "=" would upset the "host = ..." line written below: the host
    // "a\nport = 1" would add a second port line.
    if (address.host.empty() || address.host.find_first_of(" \t\r\n=") != std::string::npos)
        return fail("The device's host name \"" + address.host + "\" cannot be used.");
    if (address.port == 0) return fail("The device's port must be a number from 1 to 65535.");
    HWND tree = TreeWindow();
    if (!tree) return fail("There is no tree window to show the device's states in: is Velmora connected?");
    const std::string text = "host = " + address.host + "\nport = " + std::to_string(address.port) + "\n";
    if (std::string problem; !files::ReplaceFileSafely(settingsFile_, text, &problem)) return fail(problem);
    if (!LoadBridge(error)) return false;
    // The old connection is given up this late so that a refused address, a missing window or an
    // unwritable file leaves it running.
    Disconnect();
    if (!init_(tree)) {
        return fail("No tracking connection to " + address.host + " port " + std::to_string(address.port) +
                    ": is velmora-rapid running there, with this user's secret?");
    }
    connected_ = true;
    return true;
}

void DeviceConnection::Disconnect() {
    if (connected_ && uninit_) uninit_();
    connected_ = false;
}

} // namespace velmora::studio
