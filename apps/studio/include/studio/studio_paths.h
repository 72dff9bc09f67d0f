// Where the Studio keeps its files and finds the product's: its settings, recent solutions,
// window layout and crash backups in "studio" inside the per-user folder; the add-in's library,
// the registration tool and the help beside its own program (a build tree's bin, lib and help,
// or an installation's bin, lib and share/velmora/help).
#pragma once

#include <string>

namespace velmora::studio {

struct StudioPaths {
    std::string userFolder;    // the per-user folder (VELMORA_HOME, ...)
    std::string programFolder; // the folder of the running program

    // From the running application and the per-user folder as the automation layer finds it.
    static StudioPaths Current();

    std::string StudioFolder() const { return userFolder + "/studio"; }
    std::string SettingsFile() const { return StudioFolder() + "/studio.ini"; }
    std::string BackupFolder() const { return StudioFolder() + "/backups"; }
    std::string LibraryFolder() const;
    std::string HelpFolder() const; // holds Lumbrix.chm; empty when none is found
    std::string RegisterTool() const { return programFolder + "/lumbrix-register"; }
    std::string RapiSettingsFile() const { return userFolder + "/rapi.conf"; }
};

} // namespace velmora::studio
