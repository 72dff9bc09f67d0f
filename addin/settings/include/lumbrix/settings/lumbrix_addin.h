// Lumbrix's entry in the IDE's list of add-ins (ide/addin_registration.h) and the help it
// points to: the installation registers this entry with the folder the help is installed in;
// the add-in and the tree control find the help through its "SatelliteDllPath".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ide/addin_registration.h"

namespace velmora::lumbrix {

inline constexpr std::string_view kAddInProgId = "Lumbrix.Connect";
inline constexpr std::string_view kHelpFileName = "Lumbrix.chm";

// The entry the installation writes, with the help in `helpFolder`.
ide::AddInRegistration LumbrixAddInRegistration(std::string helpFolder = "");

// Lumbrix's "SatelliteDllPath" (at most 255 bytes); nothing when the key or value is missing.
std::optional<std::string> SatelliteDllPath(const std::string &file = ide::AddInRegistrationFile());

// The help file: "SatelliteDllPath" followed by "/Lumbrix.chm", a folder of HTML topics;
// empty when the value is missing.
std::string HelpFilePath(const std::string &file = ide::AddInRegistrationFile());

// The file that shows a help topic such as "::/introduction.htm": the topic's page in the help
// folder. Without a help path it is the topic alone, which names no file, so nothing is shown.
std::string HelpTopicPath(std::string_view helpPath, std::string_view topic);

} // namespace velmora::lumbrix
