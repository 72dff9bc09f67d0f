// The settings dialog's model.
//
// - The file type selects "*.c" for every stored file type but 0 (the generator reads any number
//   but 0 as ".c"), so OK writes 0 or 1 only.
// - The validation texts are the usual ones of dialog data exchange: "Please enter an integer." and
//   "Please enter an integer between 2 and 8.". A write that fails is reported in the dialog ("The
//   settings could not be saved: ..."), which stays open.
#include "lumbrix/settings/settings_dialog_model.h"

#include <charconv>

namespace velmora::lumbrix {
namespace {

// The whole text, blanks around it aside, must be one decimal integer.
std::optional<int> ParseInteger(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

SettingsDialogModel::SettingsDialogModel(ProcessSettings &settings, ShowMessage showMessage)
    : settings_(settings), showMessage_(std::move(showMessage)),
      levelText_(std::to_string(settings.MaxLevel())),
      fileType_(settings.FileType() == kFileTypeCpp ? kFileTypeCpp : kFileTypeC) {}

std::optional<int> SettingsDialogModel::ValidatedLevel() {
    const auto level = ParseInteger(levelText_);
    if (!level) {
        showMessage_(MessageKind::Validation, "Please enter an integer.");
        return std::nullopt;
    }
    if (*level < kLowestLevel || *level > kHighestLevel) {
        showMessage_(MessageKind::Validation, "Please enter an integer between " +
                                                  std::to_string(kLowestLevel) + " and " +
                                                  std::to_string(kHighestLevel) + ".");
        return std::nullopt;
    }
    return level;
}

void SettingsDialogModel::LeaveLevelBox() {
    if (!ValidatedLevel()) levelText_ = std::to_string(kResetLevel);
}

bool SettingsDialogModel::PressOk() {
    const auto level = ValidatedLevel();
    if (!level) return false;
    const std::string error = settings_.Update({*level, fileType_});
    if (!error.empty()) {
        showMessage_(MessageKind::Error, "The settings could not be saved: " + error);
        return false;
    }
    outcome_ = Outcome::Accepted;
    return true;
}

} // namespace velmora::lumbrix
