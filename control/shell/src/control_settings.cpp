/*
 * Reload copies the chart's maximum level and the help file path into the object; HelpPage builds
 * on that copy, so a changed path counts only after another Reload.
 */
#include "ramulo/shell/control_settings.h"

#include "ramulo/chart/chart_settings.h"
#include "lumbrix/settings/lumbrix_addin.h"

namespace velmora::ramulo::shell {

void ControlSettings::Reload() {
    maxLevel_ = chart::ChartMaxLevel();
    helpPath_ = velmora::lumbrix::HelpFilePath();
}

std::string ControlSettings::HelpPage(std::string_view topic) const {
    return velmora::lumbrix::HelpTopicPath(helpPath_, topic);
}

// Built on the first call and shared by later callers.
const ControlSettings &ControlSettings::AtLoad() {
    static const ControlSettings settings;
    return settings;
}

} // namespace velmora::ramulo::shell
