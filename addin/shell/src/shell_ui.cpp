/*
 * Keeps one plain pointer to the current ShellUi without owning it; null means none.
 */
#include "lumbrix/shell/shell_ui.h"

namespace velmora::lumbrix {
namespace {

ShellUi *g_shellUi = nullptr;

} // namespace

void SetShellUi(ShellUi *ui) {
    g_shellUi = ui;
}

ShellUi *CurrentShellUi() {
    return g_shellUi;
}

} // namespace velmora::lumbrix
