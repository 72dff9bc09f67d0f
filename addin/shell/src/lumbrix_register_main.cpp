// lumbrix-register: the installation step of the add-in.
//
//   lumbrix-register LIBRARY HELP_FOLDER [CONTROL]
//       registers the library's class "Lumbrix.Connect" in the class registry, the tree control's
//       library CONTROL (by default libRamulo.so beside LIBRARY, when it is there) with its class
//       "Ramulo.RamuloCtrl", and the add-in with the IDE, with the folder its help is installed in
//       (the help topics are the pages of HELP_FOLDER/Lumbrix.chm; a missing page is reported)
//   lumbrix-register --unregister LIBRARY [CONTROL]
//       takes them out again
//
// Both registries are the per-user ones (see VELMORA_HOME). The arguments are checked before
// either registry is touched: a library, help folder or named control library that is not there
// ends the program with status 2 and nothing registered, as a malformed command line does; a
// failed registration ends it with status 1.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "com/class_registry.h"
#include "ide/addin_registration.h"
#include "lumbrix/settings/lumbrix_addin.h"

namespace {

constexpr char kUsage[] =
    "usage: lumbrix-register LIBRARY HELP_FOLDER [CONTROL]\n"
    "       lumbrix-register --unregister LIBRARY [CONTROL]\n"
    "  registers the add-in LIBRARY (its class \"Lumbrix.Connect\") in the per-user class registry,\n"
    "  the tree control CONTROL (by default libRamulo.so beside LIBRARY) with its class\n"
    "  \"Ramulo.RamuloCtrl\", and the add-in with the IDE, with HELP_FOLDER as the folder of its\n"
    "  help; --unregister takes them out again\n";

constexpr int kBadArguments = 2;

// Every help topic the add-in and the control open.
constexpr const char *kHelpTopics[] = {
    "introduction.htm",      "new_application.htm",      "new_state.htm",
    "add_event_handler.htm", "set_as_default_state.htm", "code_line_calculator.htm"};

int BadArguments(const std::string &why) {
    std::fprintf(stderr, "lumbrix-register: %s\n%s", why.c_str(), kUsage);
    return kBadArguments;
}

int Fail(const velmora::com::Status &status) {
    std::fprintf(stderr, "lumbrix-register: %s\n", status.message.c_str());
    return 1;
}

std::string Absolute(const std::string &path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// What `path` must be to serve as the argument described by `what`.
enum class PathKind { kFile, kFolder };

// Why `path` cannot be the argument `what`; empty when it can.
std::string PathProblem(const std::string &path, const char *what, PathKind kind) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return std::string(what) + " \"" + path + "\" does not exist";
    if (kind == PathKind::kFolder && !std::filesystem::is_directory(status))
        return std::string(what) + " \"" + path + "\" is not a folder";
    if (kind == PathKind::kFile && !std::filesystem::is_regular_file(status))
        return std::string(what) + " \"" + path + "\" is not a file";
    return {};
}

// The control's library: the one named, else libRamulo.so beside the add-in's library; empty
// when there is none.
std::string ControlLibrary(const std::string &addInLibrary, const std::string *named) {
    if (named) return Absolute(*named);
    const std::filesystem::path beside =
        std::filesystem::path(Absolute(addInLibrary)).parent_path() / "libRamulo.so";
    return std::filesystem::is_regular_file(beside) ? beside.string() : std::string();
}

void ReportMissingTopics(const std::string &helpFolder) {
    const std::filesystem::path help =
        std::filesystem::path(helpFolder) / std::string(velmora::lumbrix::kHelpFileName);
    for (const char *topic : kHelpTopics) {
        if (!std::filesystem::is_regular_file(help / topic))
            std::fprintf(stderr, "lumbrix-register: warning: no help page %s\n", (help / topic).c_str());
    }
}

int Unregister(const std::string &library, const std::string *control) {
    velmora::com::ClassRegistry classes;
    if (const auto s = velmora::ide::UnregisterAddIn(velmora::lumbrix::kAddInProgId); !s.IsOk())
        return Fail(s);
    if (const std::string ramulo = ControlLibrary(library, control); !ramulo.empty()) {
        if (const auto s = classes.Unregister(ramulo); !s.IsOk()) return Fail(s);
    }
    if (const auto s = classes.Unregister(Absolute(library)); !s.IsOk()) return Fail(s);
    return 0;
}

int RegisterAddIn(const std::string &library, const std::string &helpFolder, const std::string *control) {
    std::vector<std::string> problems = {PathProblem(library, "the library", PathKind::kFile),
                                         PathProblem(helpFolder, "the help folder", PathKind::kFolder)};
    if (control) problems.push_back(PathProblem(*control, "the control library", PathKind::kFile));
    for (const std::string &problem : problems) {
        if (!problem.empty()) return BadArguments(problem);
    }
    velmora::com::ClassRegistry classes;
    if (const auto s = classes.Register(Absolute(library)); !s.IsOk()) return Fail(s);
    const std::string ramulo = ControlLibrary(library, control);
    if (!ramulo.empty()) {
        if (const auto s = classes.Register(ramulo); !s.IsOk()) return Fail(s);
    } else {
        std::fprintf(stderr, "lumbrix-register: warning: no tree control library beside %s\n",
                     Absolute(library).c_str());
    }
    const velmora::ide::AddInRegistration registration =
        velmora::lumbrix::LumbrixAddInRegistration(Absolute(helpFolder));
    if (const auto s = velmora::ide::RegisterAddIn(registration); !s.IsOk()) return Fail(s);
    ReportMissingTopics(registration.satelliteDllPath);
    std::printf("registered %s%s%s with the help in %s\n", Absolute(library).c_str(),
                ramulo.empty() ? "" : " and ", ramulo.c_str(), registration.satelliteDllPath.c_str());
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
            return BadArguments("unknown option \"" + arg + "\"");
        } else {
            paths.push_back(arg);
        }
    }
    if (unregistering) {
        if (paths.empty() || paths.size() > 2)
            return BadArguments("--unregister takes the library, and the control library if named");
        return Unregister(paths[0], paths.size() == 2 ? &paths[1] : nullptr);
    }
    if (paths.size() != 2 && paths.size() != 3)
        return BadArguments("expected the library and the help folder, and the control library if named");
    return RegisterAddIn(paths[0], paths[1], paths.size() == 3 ? &paths[2] : nullptr);
}
