// lumbrix-register: the installation step of the add-in.
//
//   lumbrix-register LIBRARY HELP_FOLDER   registers the library's class "Lumbrix.Connect" in the
//                                          class registry and the add-in with the IDE, with the
//                                          folder its help is installed in
//   lumbrix-register --unregister LIBRARY  takes both out again
//
// Both registries are the per-user ones (see VELMORA_HOME).
#include <cstdio>
#include <filesystem>
#include <string>

#include "com/class_registry.h"
#include "ide/addin_registration.h"
#include "lumbrix_addin.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: lumbrix-register LIBRARY HELP_FOLDER\n"
                         "       lumbrix-register --unregister LIBRARY\n");
    return 2;
}

int fail(const velmora::com::Status &status) {
    std::fprintf(stderr, "lumbrix-register: %s\n", status.message.c_str());
    return 1;
}

std::string absolute(const char *path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

} // namespace

int main(int argc, char **argv) {
    using namespace velmora;
    if (argc != 3) return usage();
    com::ClassRegistry classes;
    if (std::string(argv[1]) == "--unregister") {
        if (const com::Status s = ide::unregisterAddIn(lumbrix::kAddInProgId); !s.ok()) return fail(s);
        if (const com::Status s = classes.Unregister(absolute(argv[2])); !s.ok()) return fail(s);
        return 0;
    }
    if (const com::Status s = classes.Register(absolute(argv[1])); !s.ok()) return fail(s);
    const ide::AddInRegistration registration = lumbrix::lumbrixAddInRegistration(absolute(argv[2]));
    if (const com::Status s = ide::registerAddIn(registration); !s.ok()) return fail(s);
    std::printf("registered %s with the help in %s\n", absolute(argv[1]).c_str(),
                registration.satelliteDllPath.c_str());
    return 0;
}
