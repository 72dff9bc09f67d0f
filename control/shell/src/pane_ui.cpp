/*
 * Writes a message box as one pane line, caption and text joined by a space, and answers it at
 * once with the last button.
 */
#include "pane_ui.h"

#include <string>

namespace velmora::ramulo::shell {

velmora::ui::Answer PaneUi::MessageBox(const velmora::ui::MessageBoxRequest &request) {
    if (write_) write_(request.caption.empty() ? request.text : request.caption + " " + request.text);
    return velmora::ui::ButtonsOf(request.buttons).back();
}

} // namespace velmora::ramulo::shell
