// The add-in's registration with the IDE: the add-in's key under the IDE's add-ins key
// (kAddInsKey below, then "Lumbrix.Connect") in the per-user registry file "addins.reg", which
// has the class registry's text form and lives in the per-user folder. The installation writes it; the IDE reads it to find the add-ins
// it loads, and the add-in and the tree control read "SatelliteDllPath" from it, the folder the
// help is installed in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/status.h"

namespace velmora::lumbrix {

inline constexpr std::string_view kAddInsKey = "Software\\Microsoft\\VisualStudio\\7.1\\AddIns";
inline constexpr std::string_view kAddInProgId = "Lumbrix.Connect";
inline constexpr std::string_view kSatelliteDllPathValue = "SatelliteDllPath";
inline constexpr std::string_view kHelpFileName = "Lumbrix.chm";

struct AddInRegistration {
    std::string progId{kAddInProgId};
    std::string friendlyName = "Velmora";
    std::string description = "Shows and edits the state machines of the solution's source files";
    std::string satelliteDllPath;  // the folder that holds the help
    int loadBehavior = 1;          // 1: loaded when the IDE starts
    bool commandPreload = true;    // the commands are created on the first connection
};

// "addins.reg" in the per-user folder; empty when there is no per-user folder.
std::string addInRegistrationFile();

// Writes the add-in's key afresh (replacing what an earlier installation wrote there).
com::Status registerAddIn(const AddInRegistration &registration,
                          const std::string &file = addInRegistrationFile());
// Removes the add-in's key; the other add-ins' keys stay.
com::Status unregisterAddIn(std::string_view progId = kAddInProgId,
                            const std::string &file = addInRegistrationFile());

// Every add-in registered in the file, in key order; empty when the file is missing.
std::vector<AddInRegistration> registeredAddIns(const std::string &file = addInRegistrationFile(),
                                                com::Status *status = nullptr);

// The add-in's "SatelliteDllPath" (at most 255 bytes); nothing when the key or value is missing.
std::optional<std::string> satelliteDllPath(const std::string &file = addInRegistrationFile());

// The help file: "SatelliteDllPath" followed by "/Lumbrix.chm", a folder of HTML topics;
// empty when the value is missing.
std::string helpFilePath(const std::string &file = addInRegistrationFile());

// The file that shows a help topic such as "::/introduction.htm": the topic's page in the help
// folder. Without a help path it is the topic alone, which names no file, so nothing is shown.
std::string helpTopicPath(std::string_view helpPath, std::string_view topic);

}  // namespace velmora::lumbrix
