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
// Both registries are the per-user ones (see VELMORA_HOME).
#include <cstdio>
#include <filesystem>
#include <string>

#include "com/class_registry.h"
#include "ide/addin_registration.h"
#include "lumbrix_addin.h"

namespace {

// Every help topic the add-in and the control open.
constexpr const char *kHelpTopics[] = {
    "introduction.htm",      "new_application.htm",      "new_state.htm",
    "add_event_handler.htm", "set_as_default_state.htm", "code_line_calculator.htm"};

int usage() {
    std::fprintf(stderr, "usage: lumbrix-register LIBRARY HELP_FOLDER [CONTROL]\n"
                         "       lumbrix-register --unregister LIBRARY [CONTROL]\n");
    return 2;
}

int fail(const velmora::com::Status &status) {
    std::fprintf(stderr, "lumbrix-register: %s\n", status.message.c_str());
    return 1;
}

std::string absolute(const char *path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// The control's library: the one named, else libRamulo.so beside the add-in's library; empty
// when there is none.
std::string controlLibrary(const std::string &addInLibrary, const char *named) {
    if (named) return absolute(named);
    const std::filesystem::path beside = std::filesystem::path(addInLibrary).parent_path() / "libRamulo.so";
    return std::filesystem::is_regular_file(beside) ? beside.string() : std::string();
}

void reportMissingTopics(const std::string &helpFolder) {
    const std::filesystem::path help =
        std::filesystem::path(helpFolder) / std::string(velmora::lumbrix::kHelpFileName);
    for (const char *topic : kHelpTopics) {
        if (!std::filesystem::is_regular_file(help / topic))
            std::fprintf(stderr, "lumbrix-register: warning: no help page %s\n", (help / topic).c_str());
    }
}

} // namespace

int main(int argc, char **argv) {
    using namespace velmora;
    if (argc != 3 && argc != 4) return usage();
    const char *control = argc == 4 ? argv[3] : nullptr;
    com::ClassRegistry classes;
    if (std::string(argv[1]) == "--unregister") {
        if (const com::Status s = ide::unregisterAddIn(lumbrix::kAddInProgId); !s.ok()) return fail(s);
        const std::string library = absolute(argv[2]);
        if (const std::string ramulo = controlLibrary(library, control); !ramulo.empty()) {
            if (const com::Status s = classes.Unregister(ramulo); !s.ok()) return fail(s);
        }
        if (const com::Status s = classes.Unregister(library); !s.ok()) return fail(s);
        return 0;
    }
    const std::string library = absolute(argv[1]);
    if (const com::Status s = classes.Register(library); !s.ok()) return fail(s);
    const std::string ramulo = controlLibrary(library, control);
    if (!ramulo.empty()) {
        if (const com::Status s = classes.Register(ramulo); !s.ok()) return fail(s);
    } else {
        std::fprintf(stderr, "lumbrix-register: warning: no tree control library beside %s\n",
                     library.c_str());
    }
    const ide::AddInRegistration registration = lumbrix::lumbrixAddInRegistration(absolute(argv[2]));
    if (const com::Status s = ide::registerAddIn(registration); !s.ok()) return fail(s);
    reportMissingTopics(registration.satelliteDllPath);
    std::printf("registered %s%s%s with the help in %s\n", library.c_str(), ramulo.empty() ? "" : " and ",
                ramulo.c_str(), registration.satelliteDllPath.c_str());
    return 0;
}
