// Without a GUI application Qt cannot reach the desktop; xdg-open is what the desktop offers
// then. A shell "open" returns at once, so xdg-open runs in the background of a short-lived
// shell that is waited for (no child is left behind unreaped); a missing xdg-open is failure.
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "vui/qt_ui.h"

extern char **environ;

namespace velmora::ui {

bool OpenWithXdg(const std::string &pathOrUrl) {
    std::string shell = "/bin/sh", dashC = "-c", name = "sh", argument = pathOrUrl;
    std::string script = "command -v xdg-open >/dev/null 2>&1 || exit 1; xdg-open \"$1\" >/dev/null 2>&1 &";
    char *argv[] = {shell.data(), dashC.data(), script.data(), name.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, shell.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace velmora::ui
