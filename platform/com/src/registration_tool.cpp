/*
 * Runs the command line that registers or unregisters class libraries. It reads the whole argument
 * list first, then hands the libraries one at a time to a ClassRegistry, reporting successes on
 * out and failures on err. The result is an exit status: 0 for success or help, 1 if a library
 * failed, 2 for a usage error.
 */
#include "com/registration_tool.h"

#include "com/class_registry.h"

namespace velmora::com {

namespace {

constexpr const char *kUsage = "usage: velmora-regsvr [-u] LIBRARY...\n"
                               "  registers the classes of each library in the per-user class registry;\n"
                               "  -u unregisters them\n";

} // namespace

int RunRegistrationTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    bool unregister = false;
    std::vector<std::string> libraries;
    for (const std::string &arg : args) {
        if (arg == "-u") {
            unregister = true;
        } else if (arg == "-h" || arg == "--help") {
            out << kUsage;
            return 0;
        } else if (!arg.empty() && arg.front() == '-') {
            err << "velmora-regsvr: unknown option \"" << arg << "\"\n" << kUsage;
            return 2;
        } else {
            libraries.push_back(arg);
        }
    }
    if (libraries.empty()) {
        err << "velmora-regsvr: no library given\n" << kUsage;
        return 2;
    }
    // Work starts after parsing, so -u applies to libraries named before it too.
    ClassRegistry registry;
    int status = 0;
    for (const std::string &library : libraries) {
        const Status done = unregister ? registry.Unregister(library) : registry.Register(library);
        if (done.IsOk()) {
            out << (unregister ? "unregistered " : "registered ") << library << " in " << registry.File()
                << "\n";
        } else {
            err << "velmora-regsvr: " << done.message << "\n";
            // A failure is remembered but does not stop the loop.
            status = 1;
        }
    }
    return status;
}

} // namespace velmora::com
