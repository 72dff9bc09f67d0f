// The add-in's five commands and its toolbar "Velmora".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "com/hresult.h"

namespace velmora::ide {
class AddIn;
class Ide;
} // namespace velmora::ide

namespace velmora::lumbrix {

struct CommandSpec {
    std::string_view shortName;
    std::string_view buttonText;
    std::string_view tooltip;
    int bitmapId; // a bitmap of the add-in's resources
};

// In toolbar order.
inline constexpr std::array<CommandSpec, 5> kCommands{{
    {"Show", "Show", "Show Velmora", 205},
    {"CodeLine", "CodeLine", "Code line caculator", 206},
    {"Setting", "Setting", "Setting", 203},
    {"Help", "Help", "Help", 207},
    {"About", "About", "About Velmora", 204},
}};
inline constexpr std::string_view kToolbarName = "Velmora";

// "Lumbrix.Connect." and the short name.
std::string FullCommandName(std::string_view shortName);

// Creates the commands and the toolbar with a control for each; when the toolbar exists the
// commands are taken to exist too. Commands of an older installation (one without "Setting")
// are cleared away first. E_FAIL when a step fails.
com::HRESULT CreateCommands(ide::Ide &ide, ide::AddIn &addIn);
// Deletes the five commands and the toolbar.
void RemoveCommands(ide::Ide &ide);

} // namespace velmora::lumbrix
