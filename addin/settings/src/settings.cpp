// The process-wide settings. "Lumbrix.ini" lives in the per-user folder (vbase::UserFolderPath());
// its path is fixed on first use. The process-wide values change only with the file: a write that
// fails leaves them as they were.
#include "lumbrix/settings/settings.h"

#include <filesystem>

#include "vbase/user_folder.h"

namespace velmora::lumbrix {

SettingsValues ReadSettings(const IniFile &file) {
    SettingsValues values;
    values.maxLevel = file.ReadInteger(kSettingsSection, kMaxLevelKey).value_or(kDefaultMaxLevel);
    values.fileType = file.ReadInteger(kSettingsSection, kFileTypeKey).value_or(kFileTypeCpp);
    return values;
}

std::string WriteSettings(const IniFile &file, const SettingsValues &values) {
    return file.Write(kSettingsSection, {{std::string(kMaxLevelKey), std::to_string(values.maxLevel)},
                                         {std::string(kFileTypeKey), std::to_string(values.fileType)}});
}

const std::string &SettingsFilePath() {
    static const std::string path = [] {
        const std::string folder = vbase::UserFolderPath();
        return folder.empty() ? std::string() : folder + "/" + std::string(kSettingsFileName);
    }();
    return path;
}

ProcessSettings &ProcessSettings::Instance() {
    static ProcessSettings settings{IniFile(SettingsFilePath())};
    return settings;
}

std::string ProcessSettings::Update(const SettingsValues &values) {
    if (file_.Path().empty())
        return "there is no per-user folder for " + std::string(kSettingsFileName) +
               " (set VELMORA_HOME, XDG_CONFIG_HOME or HOME)";
    const std::string folder = std::filesystem::path(file_.Path()).parent_path().string();
    if (std::string why; !vbase::EnsurePrivateFolder(folder, &why)) return why;
    const std::string error = WriteSettings(file_, values);
    if (error.empty()) values_ = values;
    return error;
}

} // namespace velmora::lumbrix
