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
    static StudioPaths current();

    std::string studioFolder() const { return userFolder + "/studio"; }
    std::string settingsFile() const { return studioFolder() + "/studio.ini"; }
    std::string backupFolder() const { return studioFolder() + "/backups"; }
    std::string libraryFolder() const;
    std::string helpFolder() const; // holds Lumbrix.chm; empty when none is found
    std::string registerTool() const { return programFolder + "/lumbrix-register"; }
    std::string rapiSettingsFile() const { return userFolder + "/rapi.conf"; }
};

} // namespace velmora::studio
