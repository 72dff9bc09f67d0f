// The process-wide settings. "Lumbrix.ini" lives in the per-user folder (vbase::UserFolderPath());
// its path is fixed on first use. The process-wide values change only with the file: a write that
// fails leaves them as they were.
#include "lumbrix/settings/settings.h"

#include <filesystem>

#include "vbase/user_folder.h"

namespace velmora::lumbrix {

SettingsValues readSettings(const IniFile &file) {
    SettingsValues values;
    values.maxLevel = file.readInteger(kSettingsSection, kMaxLevelKey).value_or(kDefaultMaxLevel);
    values.fileType = file.readInteger(kSettingsSection, kFileTypeKey).value_or(kFileTypeCpp);
    return values;
}

std::string writeSettings(const IniFile &file, const SettingsValues &values) {
    return file.write(kSettingsSection, {{std::string(kMaxLevelKey), std::to_string(values.maxLevel)},
                                         {std::string(kFileTypeKey), std::to_string(values.fileType)}});
}

const std::string &settingsFilePath() {
    static const std::string path = [] {
        const std::string folder = vbase::UserFolderPath();
        return folder.empty() ? std::string() : folder + "/" + std::string(kSettingsFileName);
    }();
    return path;
}

ProcessSettings &ProcessSettings::instance() {
    static ProcessSettings settings{IniFile(settingsFilePath())};
    return settings;
}

std::string ProcessSettings::update(const SettingsValues &values) {
    if (file_.path().empty())
        return "there is no per-user folder for " + std::string(kSettingsFileName) +
               " (set VELMORA_HOME, XDG_CONFIG_HOME or HOME)";
    const std::string folder = std::filesystem::path(file_.path()).parent_path().string();
    if (std::string why; !vbase::EnsurePrivateFolder(folder, &why)) return why;
    const std::string error = writeSettings(file_, values);
    if (error.empty()) values_ = values;
    return error;
}

} // namespace velmora::lumbrix
