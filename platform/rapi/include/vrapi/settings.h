// Where the desktop finds the device's remote API server: "rapi.conf" in the per-user folder,
// lines "host = NAME" and "port = NUMBER"; this machine and the default port without it.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::rapi {

constexpr uint16_t kDefaultPort = 49830;

struct ServerAddress {
    std::string host = "127.0.0.1";
    uint16_t port = kDefaultPort;
};

// Reads the settings file at path (a missing file gives the defaults). False with a message for
// a line that cannot be read.
bool LoadServerAddress(const std::string &path, ServerAddress &address, std::string &error);
std::string DefaultSettingsPath();
// Replaces the settings file at path with one naming the address (safely: the old file stays
// whole when the new one cannot be written). False with a message for a host the file cannot
// hold (empty, blanks, a line break or "#"), port 0, or a failed write.
bool SaveServerAddress(const std::string &path, const ServerAddress &address, std::string &error);

// Opens a TCP connection; -1 with a message on failure.
int ConnectTo(const ServerAddress &address, std::string &error);

} // namespace velmora::rapi
