/*
 * Reads the chart's maximum level from a given settings file or from the one at the settings path.
 */
#include "ramulo/chart/chart_settings.h"

#include "lumbrix/settings/settings.h"

namespace velmora::ramulo::chart {

int ChartMaxLevel(const velmora::lumbrix::IniFile &settings) {
    return velmora::lumbrix::ReadSettings(settings).maxLevel;
}

int ChartMaxLevel() {
    return ChartMaxLevel(velmora::lumbrix::IniFile(velmora::lumbrix::SettingsFilePath()));
}

} // namespace velmora::ramulo::chart
