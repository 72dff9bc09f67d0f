// Shared pieces of the control's dialogs: the error box they show, the name rules of their
// checks and the help pages they open.
#pragma once

#include <string>
#include <string_view>

#include "vui/dialog_model.h"
#include "vui/ui_services.h"

namespace velmora::ramulo::dialogs {

// The caption of a check's error box when the message names none: the control's own.
inline constexpr std::string_view kControlCaption = "Ramulo";

// An error box with an OK button.
void ShowError(velmora::ui::UiServices &ui, std::string_view text,
               std::string_view caption = kControlCaption);

// Blank or tab anywhere in the text.
bool HasBlank(std::string_view text);
// The text with blanks and tabs (and line breaks) removed at both ends.
std::string TrimmedText(std::string_view text);
// A letter A-Z or a-z or "_" (bytes above 127 are neither letter nor digit).
bool IsNameStart(char c);
// A letter, a digit or "_".
bool IsNamePart(char c);

// What the name rule finds wrong: nothing, the first character, or a later one.
enum class NameFault { None, FirstCharacter, LaterCharacter };
NameFault CheckName(std::string_view name);

// The help page of a topic in the help folder ("" when the folder is unknown: F1 shows
// nothing then).
std::string HelpPageFor(std::string_view helpFolder, std::string_view topic);

} // namespace velmora::ramulo::dialogs
