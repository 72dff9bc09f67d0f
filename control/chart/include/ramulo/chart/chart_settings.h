// The deepest level the chart draws: key "MaxLevel" of section "StateChart" in the add-in's
// settings file, 4 when the key is missing or empty. Read afresh for every chart, so a change
// made in the settings dialog applies to the next chart.
#pragma once

#include "lumbrix/settings/ini_file.h"

namespace velmora::ramulo::chart {

int ChartMaxLevel(const velmora::lumbrix::IniFile &settings);
// From the add-in's settings file in the per-user folder.
int ChartMaxLevel();

} // namespace velmora::ramulo::chart
