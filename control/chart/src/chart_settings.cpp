#include "chart/chart_settings.h"

#include "settings.h"

namespace ramulo::chart {

int ChartMaxLevel(const velmora::lumbrix::IniFile &settings) {
    return velmora::lumbrix::readSettings(settings).maxLevel;
}

int ChartMaxLevel() {
    return ChartMaxLevel(velmora::lumbrix::IniFile(velmora::lumbrix::settingsFilePath()));
}

} // namespace ramulo::chart
