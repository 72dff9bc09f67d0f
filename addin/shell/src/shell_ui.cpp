#include "lumbrix/shell/shell_ui.h"

namespace velmora::lumbrix {
namespace {

ShellUi *g_shellUi = nullptr;

} // namespace

void setShellUi(ShellUi *ui) {
    g_shellUi = ui;
}

ShellUi *shellUi() {
    return g_shellUi;
}

} // namespace velmora::lumbrix
