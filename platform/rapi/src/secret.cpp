/*
 * Supplies the login secret from a file in the user's folder and makes that file with random
 * content when it does not exist. An existing file must pass checks in a fixed order before its
 * content counts: a plain file of this user, closed to everybody else, not empty and long enough.
 * The secret goes back through a reference and is meaningful only when the call returned true.
 */
#include "vrapi/secret.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vbase/user_folder.h"

namespace velmora::rapi {
namespace {

// Gives two digits per byte, so 32 bytes become 64 characters.
bool RandomHex(size_t bytes, std::string &out) {
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string raw(bytes, '\0');
    if (!random.read(raw.data(), static_cast<std::streamsize>(bytes))) return false;
    static const char kHex[] = "0123456789abcdef";
    out.clear();
    // The unsigned type keeps the table index within 0 to 15: byte 0xaf gives 10 and 15, hence
    // "af". A negative char would index before the table.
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
    // O_EXCL makes the call fail if a file or link has appeared since the lstat, so nothing
    // existing is overwritten. Mode 0600 is what LoadOrCreateSecret demands on the next run.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line = secret + "\n";
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    // A partly written file is removed, because the next run could otherwise accept the shortened
    // secret as the real one.
    if (!written) {
        ::unlink(path.c_str());
        error = "cannot write the secret file " + path;
        return false;
    }
    return true;
}

// What the group and others may do with a file of this mode, e.g. "readable and writable by
// others"; empty when nobody but the owner may touch it.
std::string WhoElseMay(mode_t mode) {
    struct Class {
        const char *who;
        mode_t read, write, execute;
    } classes[] = {{"its group", S_IRGRP, S_IWGRP, S_IXGRP}, {"others", S_IROTH, S_IWOTH, S_IXOTH}};
    std::string said;
    for (const Class &c : classes) {
        std::vector<const char *> may;
        if (mode & c.read) may.push_back("readable");
        if (mode & c.write) may.push_back("writable");
        if (mode & c.execute) may.push_back("executable");
        if (may.empty()) continue;
        std::string phrase;
        // Joins the words as in prose: three give "readable, writable and executable", two give
        // "readable and writable".
        for (size_t i = 0; i < may.size(); ++i)
            phrase += std::string(i == 0 ? "" : i + 1 == may.size() ? " and " : ", ") + may[i];
        said += (said.empty() ? "" : "; ") + phrase + " by " + c.who;
    }
    return said;
}

// The mask drops the file type bits, so a regular file's 0100640 is shown as "0640".
std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

} // namespace

bool CheckSecretStrength(const std::string &secret, std::string &error) {
    if (secret.size() >= kMinSecretSize) return true;
    error = "the secret is too short (" + std::to_string(secret.size()) + " bytes; at least " +
            std::to_string(kMinSecretSize) + " are needed)";
    return false;
}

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
    // lstat looks at a symbolic link itself, so a link fails the plain-file test below even if its
    // target would pass.
    if (::lstat(path.c_str(), &info) != 0) {
        // Only a missing file leads to a new secret. Other errors are reported, since a file may
        // exist that cannot be examined.
        if (errno == ENOENT) return CreateSecretFile(path, secret, error);
        error = "cannot read the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        error = "the secret file " + path + " is not a plain file of this user";
        return false;
    }
    if (std::string others = WhoElseMay(info.st_mode); !others.empty()) {
        error = "the secret file " + path + " is " + others + " (mode " + OctalMode(info.st_mode) +
                "): make it private (chmod 600)";
        return false;
    }
    // Only the first line counts. Trailing spaces and carriage returns are dropped, so a file with
    // CRLF line ends gives the same secret; leading spaces remain part of it.
    std::ifstream in(path);
    std::getline(in, secret);
    while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' '))
        secret.pop_back();
    if (secret.empty()) {
        error = "the secret file " + path + " is empty";
        return false;
    }
    if (!CheckSecretStrength(secret, error)) {
        error = "the secret file " + path + ": " + error +
                ": write a longer one, or delete the file to have a new one made";
        return false;
    }
    return true;
}

} // namespace velmora::rapi
