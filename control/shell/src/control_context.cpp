/*
 * Sends an operation's pane lines to the add-in as requests and finds a help topic's page through
 * the settings before showing it.
 */
#include "ramulo/shell/control_context.h"

namespace velmora::ramulo::shell {

void ControlContext::OutputLine(std::string_view text) {
    requests.Raise<velmora::ramulo::RequestId::OutPutStringToPane>(text);
}

bool ControlContext::ShowHelp(std::string_view topic) {
    return ui.ShowHelp(settings.HelpPage(topic));
}

} // namespace velmora::ramulo::shell
