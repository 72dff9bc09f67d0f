/*
 * Writes small settings files to a temporary folder and checks the maximum chart level read from
 * them, including the fallback of 4 for an empty value, another section or no file.
 */
#include "ramulo/chart/chart_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velmora::ramulo::chart {
namespace {

TEST(ChartSettings, MaxLevelFromTheSettingsFileOrFour) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "ramulo_chart_settings_test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Lumbrix.ini").string();
    struct Case {
        const char *text;
        int level;
    };
    for (const Case &c : {Case{"[StateChart]\nMaxLevel=6\n", 6}, Case{"[StateChart]\nMaxLevel=\n", 4},
                          Case{"[Other]\nMaxLevel=7\n", 4}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // IniFile opens it, and each case replaces the last one's text.
        std::ofstream(path) << c.text;
        EXPECT_EQ(ChartMaxLevel(velmora::lumbrix::IniFile(path)), c.level) << c.text;
    }
    EXPECT_EQ(ChartMaxLevel(velmora::lumbrix::IniFile((folder / "none.ini").string())), 4);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace velmora::ramulo::chart
