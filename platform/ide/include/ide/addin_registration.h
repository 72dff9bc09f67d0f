// The IDE's list of add-ins: each add-in's key under the IDE's add-ins key (kAddInsKey below,
// then its ProgID) in the per-user registry file "addins.reg", which has the class registry's
// text form and lives in the per-user folder. An add-in's installation writes its entry; the
// IDE reads the list to find the add-ins it loads, and an add-in reads its own
// "SatelliteDllPath" from it, the folder its help is installed in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/status.h"

namespace velmora::ide {

inline constexpr std::string_view kAddInsKey = "Software\\Microsoft\\VisualStudio\\7.1\\AddIns";
inline constexpr std::string_view kSatelliteDllPathValue = "SatelliteDllPath";

struct AddInRegistration {
    std::string progId;
    std::string friendlyName;
    std::string description;
    std::string satelliteDllPath; // the folder that holds the help
    int loadBehavior = 1;         // bit 1: loaded when the IDE starts
    bool commandPreload = true;   // the commands are created on the first connection
};

// "addins.reg" in the per-user folder; empty when there is no per-user folder.
std::string AddInRegistrationFile();

// Writes the add-in's key afresh (replacing what an earlier installation wrote there).
com::Status RegisterAddIn(const AddInRegistration &registration,
                          const std::string &file = AddInRegistrationFile());
// Removes the add-in's key; the other add-ins' keys stay.
com::Status UnregisterAddIn(std::string_view progId, const std::string &file = AddInRegistrationFile());

// Every add-in registered in the file, in key order; empty when the file is missing.
std::vector<AddInRegistration> RegisteredAddIns(const std::string &file = AddInRegistrationFile(),
                                                com::Status *status = nullptr);

// The add-in's "SatelliteDllPath" (at most 255 bytes); nothing when the key or value is missing.
std::optional<std::string> SatelliteDllPath(std::string_view progId,
                                            const std::string &file = AddInRegistrationFile());

} // namespace velmora::ide
