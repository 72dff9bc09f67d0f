// lumbrix-register: the installation step of the add-in.
//
//   lumbrix-register LIBRARY HELP_FOLDER   registers the library's class "Lumbrix.Connect" in the
//                                          class registry and the add-in with the IDE, with the
//                                          folder its help is installed in
//   lumbrix-register --unregister LIBRARY  takes both out again
//
// Both registries are the per-user ones (see VELMORA_HOME). The arguments are checked before
// either registry is touched: a library or help folder that is not there ends the program with
// status 2 and nothing registered, as a malformed command line does; a failed registration
// ends it with status 1.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "com/class_registry.h"
#include "ide/addin_registration.h"
#include "lumbrix/settings/lumbrix_addin.h"

namespace {

constexpr char kUsage[] =
    "usage: lumbrix-register LIBRARY HELP_FOLDER\n"
    "       lumbrix-register --unregister LIBRARY\n"
    "  registers the add-in LIBRARY (its class \"Lumbrix.Connect\") in the per-user class registry\n"
    "  and the add-in with the IDE, with HELP_FOLDER as the folder of its help; --unregister\n"
    "  takes both out again\n";

constexpr int kBadArguments = 2;

int badArguments(const std::string &why) {
    std::fprintf(stderr, "lumbrix-register: %s\n%s", why.c_str(), kUsage);
    return kBadArguments;
}

int fail(const velmora::com::Status &status) {
    std::fprintf(stderr, "lumbrix-register: %s\n", status.message.c_str());
    return 1;
}

std::string absolute(const std::string &path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// Why `path` cannot be the library or the help folder; empty when it can.
std::string pathProblem(const std::string &path, bool folder) {
    const char *what = folder ? "the help folder" : "the library";
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return std::string(what) + " \"" + path + "\" does not exist";
    if (folder && !std::filesystem::is_directory(status))
        return std::string(what) + " \"" + path + "\" is not a folder";
    if (!folder && !std::filesystem::is_regular_file(status))
        return std::string(what) + " \"" + path + "\" is not a file";
    return {};
}

int unregister(const std::string &library) {
    velmora::com::ClassRegistry classes;
    if (const auto s = velmora::ide::unregisterAddIn(velmora::lumbrix::kAddInProgId); !s.ok()) return fail(s);
    if (const auto s = classes.Unregister(absolute(library)); !s.ok()) return fail(s);
    return 0;
}

int registerAddIn(const std::string &library, const std::string &helpFolder) {
    for (const std::string &problem : {pathProblem(library, false), pathProblem(helpFolder, true)}) {
        if (!problem.empty()) return badArguments(problem);
    }
    velmora::com::ClassRegistry classes;
    if (const auto s = classes.Register(absolute(library)); !s.ok()) return fail(s);
    const velmora::ide::AddInRegistration registration =
        velmora::lumbrix::lumbrixAddInRegistration(absolute(helpFolder));
    if (const auto s = velmora::ide::registerAddIn(registration); !s.ok()) return fail(s);
    std::printf("registered %s with the help in %s\n", absolute(library).c_str(),
                registration.satelliteDllPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    bool unregistering = false;
    bool options = true;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (options && arg == "--unregister") {
            unregistering = true;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return badArguments("unknown option \"" + arg + "\"");
        } else {
            paths.push_back(arg);
        }
    }
    if (unregistering) {
        if (paths.size() != 1) return badArguments("--unregister takes the library, and nothing else");
        return unregister(paths[0]);
    }
    if (paths.size() != 2) return badArguments("expected the library and the help folder");
    return registerAddIn(paths[0], paths[1]);
}
