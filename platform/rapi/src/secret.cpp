#include "vrapi/secret.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vbase/user_folder.h"

namespace velmora::rapi {
namespace {

bool RandomHex(size_t bytes, std::string &out) {
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string raw(bytes, '\0');
    if (!random.read(raw.data(), static_cast<std::streamsize>(bytes))) return false;
    static const char kHex[] = "0123456789abcdef";
    out.clear();
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return true;
}

bool CreateSecretFile(const std::string &path, std::string &secret, std::string &error) {
    if (!RandomHex(32, secret)) {
        error = "cannot read random bytes for a new secret";
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line = secret + "\n";
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        error = "cannot write the secret file " + path;
        return false;
    }
    return true;
}

} // namespace

std::string DefaultSecretPath() {
    std::string folder = vbase::UserFolder();
    return folder.empty() ? std::string() : folder + "/rapi-secret";
}

bool LoadOrCreateSecret(const std::string &path, std::string &secret, std::string &error) {
    if (path.empty()) {
        error = "no per-user folder for the secret file";
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return CreateSecretFile(path, secret, error);
        error = "cannot read the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        error = "the secret file " + path + " is not a plain file of this user";
        return false;
    }
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        error = "the secret file " + path + " may be read by others: make it private (chmod 600)";
        return false;
    }
    std::ifstream in(path);
    std::getline(in, secret);
    while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' '))
        secret.pop_back();
    if (secret.empty()) {
        error = "the secret file " + path + " is empty";
        return false;
    }
    return true;
}

} // namespace velmora::rapi
