// Lumbrix's entry in the IDE's list of add-ins, and its help.
//
// - The list is the per-user file "addins.reg" in the class registry's text form, key
//   Software\Microsoft\VisualStudio\7.1\AddIns\Lumbrix.Connect, values FriendlyName, Description,
//   SatelliteDllPath, LoadBehavior (1: loaded at start-up) and CommandPreload. It is written and
//   read through com::ClassRegistry with that file, so it gets the same locking and whole-file
//   replacement.
// - SatelliteDllPath names the folder the help is installed in; the help "file" "Lumbrix.chm" is a
//   folder of HTML pages in it, and the topic "::/introduction.htm" is the page
//   <SatelliteDllPath>/Lumbrix.chm/introduction.htm. Without the value the path is the topic alone,
//   which names no file, so nothing is shown.
#include "lumbrix/settings/lumbrix_addin.h"

namespace velmora::lumbrix {

ide::AddInRegistration LumbrixAddInRegistration(std::string helpFolder) {
    ide::AddInRegistration r;
    r.progId = kAddInProgId;
    r.friendlyName = "Velmora";
    r.description = "Shows and edits the state machines of the solution's source files";
    r.satelliteDllPath = std::move(helpFolder);
    r.loadBehavior = 1;
    r.commandPreload = true;
    return r;
}

std::optional<std::string> SatelliteDllPath(const std::string &file) {
    return ide::SatelliteDllPath(kAddInProgId, file);
}

std::string HelpFilePath(const std::string &file) {
    const auto folder = SatelliteDllPath(file);
    if (!folder) return {};
    std::string path = *folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + std::string(kHelpFileName);
}

std::string HelpTopicPath(std::string_view helpPath, std::string_view topic) {
    if (helpPath.empty()) return std::string(topic);
    std::string_view page = topic;
    if (page.substr(0, 3) == "::/") page.remove_prefix(3);
    return std::string(helpPath) + "/" + std::string(page);
}

} // namespace velmora::lumbrix
