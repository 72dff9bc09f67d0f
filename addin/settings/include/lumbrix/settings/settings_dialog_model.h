// The settings dialog "Velmora Settings" as a model: the level box, the file type radio group
// and the handlers of the dialog, ready for a view to bind to. The view shows the texts below,
// forwards the user's edits and button presses, and shows the messages the model raises.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lumbrix/settings/settings.h"

namespace velmora::lumbrix {

class SettingsDialogModel {
  public:
    static constexpr std::string_view kCaption = "Velmora Settings";
    static constexpr std::string_view kLevelLabel = "Maximum hierarchy level in StateChart:";
    static constexpr std::string_view kFileTypeGroup = "File type to be generated:";
    static constexpr std::string_view kCppChoice = "*.cpp";
    static constexpr std::string_view kCChoice = "*.c";
    static constexpr int kLowestLevel = 2;
    static constexpr int kHighestLevel = 8;
    // The level put into the box when the user leaves it with a value that is refused.
    static constexpr int kResetLevel = 4;

    enum class MessageKind { Validation, Error };
    using ShowMessage = std::function<void(MessageKind, const std::string &text)>;
    enum class Outcome { Open, Accepted, Cancelled };

    // Starts with the process-wide values: the level in the box and the radio button of the
    // file type selected (".c" for every file type but 0, as the generator reads it).
    SettingsDialogModel(ProcessSettings &settings, ShowMessage showMessage);

    const std::string &LevelText() const { return levelText_; }
    void SetLevelText(std::string text) { levelText_ = std::move(text); }
    int FileType() const { return fileType_; }
    void ChooseFileType(int fileType) { fileType_ = fileType == kFileTypeCpp ? kFileTypeCpp : kFileTypeC; }

    // The level box loses the focus: a refused value is reported and the box reset to 4.
    void LeaveLevelBox();
    // OK: a refused value is reported and the dialog stays open; otherwise both keys are
    // written, the process-wide values follow and the dialog closes. Returns whether it closed.
    bool PressOk();
    void PressCancel() { outcome_ = Outcome::Cancelled; }

    Outcome GetOutcome() const { return outcome_; }

  private:
    // The level in the box, or nothing after the refusal has been shown.
    std::optional<int> ValidatedLevel();

    ProcessSettings &settings_;
    ShowMessage showMessage_;
    std::string levelText_;
    int fileType_;
    Outcome outcome_ = Outcome::Open;
};

} // namespace velmora::lumbrix
