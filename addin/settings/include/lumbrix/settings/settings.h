// The add-in's two settings, kept in "Lumbrix.ini" (section "StateChart") in the per-user
// folder: the deepest hierarchy level the state chart draws, and whether new applications are
// generated as .cpp or .c sources. The values are read once per process and kept in memory;
// the settings dialog changes the file and the values together.
#pragma once

#include <string>
#include <string_view>

#include "lumbrix/settings/ini_file.h"

namespace velmora::lumbrix {

inline constexpr std::string_view kSettingsFileName = "Lumbrix.ini";
inline constexpr std::string_view kSettingsSection = "StateChart";
inline constexpr std::string_view kMaxLevelKey = "MaxLevel";
inline constexpr std::string_view kFileTypeKey = "FileType";
inline constexpr int kDefaultMaxLevel = 4;
inline constexpr int kFileTypeCpp = 0;
inline constexpr int kFileTypeC = 1;

struct SettingsValues {
    int maxLevel = kDefaultMaxLevel;
    int fileType = kFileTypeCpp; // 0: ".cpp"; any other number: ".c"

    // The extension of a new application's source file.
    std::string_view SourceExtension() const { return fileType == kFileTypeCpp ? ".cpp" : ".c"; }
    friend bool operator==(const SettingsValues &, const SettingsValues &) = default;
};

// The values in `file`; a missing file, key or value gives the default.
SettingsValues ReadSettings(const IniFile &file);

// Writes both keys as decimal text; an empty string on success, else what went wrong.
std::string WriteSettings(const IniFile &file, const SettingsValues &values);

// "Lumbrix.ini" in the per-user folder, worked out on first use and kept for the process.
// Empty when there is no per-user folder (none of the variables that name it is set).
const std::string &SettingsFilePath();

// The process-wide values of the add-in.
class ProcessSettings {
  public:
    // Read from the settings file on first use.
    static ProcessSettings &Instance();

    explicit ProcessSettings(IniFile file) : file_(std::move(file)), values_(ReadSettings(file_)) {}

    const SettingsValues &Values() const { return values_; }
    int MaxLevel() const { return values_.maxLevel; }
    int FileType() const { return values_.fileType; }
    std::string_view SourceExtension() const { return values_.SourceExtension(); }
    const IniFile &File() const { return file_; }

    // Writes the file, then takes the values; on a failed write nothing changes and the
    // returned text says why. Empty on success.
    std::string Update(const SettingsValues &values);

  private:
    IniFile file_;
    SettingsValues values_;
};

} // namespace velmora::lumbrix
