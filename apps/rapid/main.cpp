// velmora-rapid: the device's remote API server.
//
// Listens on loopback unless told otherwise, logs every peer in with the per-user secret, and
// runs only the engine's two state tracking entry points in the engine's debug library.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "vrapi/secret.h"
#include "vrapi/server.h"
#include "vrapi/settings.h"

namespace {

using namespace velmora::rapi;

constexpr char kUsage[] =
    "usage: velmora-rapid [--listen ADDRESS] [--port N] [--secret-file PATH] [--library-dir DIR]\n"
    "  --listen       address to listen on (default 127.0.0.1)\n"
    "  --port         port to listen on (default 49830; 0 picks a free one)\n"
    "  --secret-file  the shared secret (default: rapi-secret in the per-user folder; created\n"
    "                 when missing)\n"
    "  --library-dir  folder holding libKelvaneWCE_WD.so (default: ../lib beside this program)\n";

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

void LogLine(const std::string &line) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(stderr, "%s velmora-rapid: %s\n", stamp, line.c_str());
}

std::string DefaultLibraryDir() {
    std::error_code ignored;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return (self.parent_path().parent_path() / "lib").string();
}

bool ParsePort(const char *text, uint16_t &port) {
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

struct Arguments {
    ServerOptions options;
    std::string secretPath;
    std::string libraryDir;
};

constexpr int kRun = -1;
constexpr int kBadArguments = 2;

int BadArguments(const std::string &why) {
    std::fprintf(stderr, "velmora-rapid: %s\n%s", why.c_str(), kUsage);
    return kBadArguments;
}

// Fills `args` from the command line; kRun when the server is to start, else the exit status
// after the usage or what is wrong was shown.
int ReadArguments(int argc, char **argv, Arguments &args) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option != "--listen" && option != "--port" && option != "--secret-file" &&
            option != "--library-dir") {
            return BadArguments(option.starts_with("-") ? "unknown option \"" + option + "\""
                                                        : "unexpected argument \"" + option + "\"");
        }
        if (i + 1 == argc) return BadArguments(option + " needs a value");
        const char *value = argv[++i];
        if (option == "--port" && !ParsePort(value, args.options.port)) {
            return BadArguments("--port takes a number from 0 to 65535, not \"" + std::string(value) + "\"");
        }
        if (option == "--listen") args.options.address = value;
        if (option == "--secret-file") args.secretPath = value;
        if (option == "--library-dir") args.libraryDir = value;
    }
    std::error_code ignored;
    if (!std::filesystem::is_directory(args.libraryDir, ignored)) {
        return BadArguments("there is no library folder \"" + args.libraryDir + "\" (see --library-dir)");
    }
    return kRun;
}

} // namespace

int main(int argc, char **argv) {
    Arguments args;
    args.options.port = kDefaultPort;
    args.secretPath = DefaultSecretPath();
    args.libraryDir = DefaultLibraryDir();
    if (const int status = ReadArguments(argc, argv, args); status != kRun) return status;
    ServerOptions &options = args.options;
    const std::string &secretPath = args.secretPath;
    const std::string &libraryDir = args.libraryDir;

    std::string error;
    if (!LoadOrCreateSecret(secretPath, options.secret, error)) {
        LogLine(error);
        return 1;
    }
    options.allowed = {{"KelvaneWCE_WD.dll", "TessaroFuncCall", InvokeMode::Stream},
                       {"KelvaneWCE_WD.dll", "EvcEndStateTrackFuncCall", InvokeMode::Block}};
    options.log = LogLine;

    FolderLoader loader(libraryDir);
    Server server(options, loader);
    if (!server.Start(error)) {
        LogLine(error);
        return 1;
    }
    // The port line goes to standard output so that a starting program can read it.
    std::printf("velmora-rapid: listening on %s port %u\n", options.address.c_str(), server.Port());
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    while (!g_stop)
        ::pause();
    LogLine("stopping");
    // A tracking window may still run its loop on a connection thread; leave without waiting.
    std::fflush(stderr);
    ::_exit(0);
}
