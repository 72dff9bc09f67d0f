/*
 * Keeps the server's host and port in a small "key = value" file and opens TCP connections to that
 * address. Loading changes only the fields the file names, so whatever the caller put in the
 * address beforehand serves as the default. Saving refuses values that would not survive being
 * read back.
 */
#include "vrapi/settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vbase/user_folder.h"
#include "velmora/files/file_access.h"

namespace velmora::rapi {
namespace {

// Text of nothing but blanks gives an empty string. The carriage return is included for files with
// CRLF line ends.
std::string Trim(const std::string &text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::string DefaultSettingsPath() {
    std::string folder = vbase::UserFolder();
    return folder.empty() ? std::string() : folder + "/rapi.conf";
}

bool LoadServerAddress(const std::string &path, ServerAddress &address, std::string &error) {
    std::ifstream in(path);
    // A file that cannot be opened is no error: the address keeps the values it came with.
    if (!in) return true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment is cut before the line is split: "port = 7000 # lab" becomes key "port" and
        // value "7000". Without a '#', find gives npos and the whole line stays.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? line : Trim(line.substr(0, equals));
        std::string value = equals == std::string::npos ? "" : Trim(line.substr(equals + 1));
        if (key == "host" && !value.empty()) {
            // A repeated key overwrites the earlier value. Fields set before a bad line stay
            // changed, so the address should not be used after a false return.
            address.host = value;
        } else if (key == "port" && !value.empty() &&
                   value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 5 &&
                   std::stoul(value) > 0 && std::stoul(value) <= 65535) {
            // At most five digits get as far as std::stoul, so it cannot throw. The range test
            // then rejects values such as 0 and 70000.
            address.port = static_cast<uint16_t>(std::stoul(value));
        } else {
            error = path + ":" + std::to_string(number) + ": expected \"host = NAME\" or \"port = NUMBER\"";
            return false;
        }
    }
    return true;
}

bool SaveServerAddress(const std::string &path, const ServerAddress &address, std::string &error) {
    if (address.host.empty() || address.host.find_first_of(" \t\r\n#=") != std::string::npos) {
        error = "\"" + address.host + "\" is no host name";
        return false;
    }
    if (address.port == 0) {
        error = "port 0 is no port to connect to";
        return false;
    }
    // The text is built from the two values alone, so comments in an earlier file are not carried
    // over.
    const std::string text = "host = " + address.host + "\nport = " + std::to_string(address.port) + "\n";
    return velmora::files::ReplaceFileSafely(path, text, &error);
}

int ConnectTo(const ServerAddress &address, std::string &error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    std::string port = std::to_string(address.port);
    if (int rc = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "cannot find " + address.host + ": " + ::gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    // A name can resolve to several IPv6 and IPv4 addresses. They are tried in the resolver's
    // order until one connects, and the caller then owns that socket.
    for (addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) error = "cannot connect to " + address.host + ":" + port + ": " + std::strerror(errno);
    return fd;
}

} // namespace velmora::rapi
