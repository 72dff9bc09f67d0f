// The control's settings and help: the deepest level the state chart draws ("MaxLevel" of
// section "StateChart" in the add-in's "Lumbrix.ini" in the per-user folder; 4 when missing or
// empty), and the help file, a folder named by the "SatelliteDllPath" value of the add-in's
// registration followed by "/Lumbrix.chm". Both are read when the library is loaded and again
// on Reload (the chart reloads before each new chart, so a change applies to the next one).
#pragma once

#include <string>
#include <string_view>

namespace velmora::ramulo::shell {

// The help topics of the control's dialogs.
inline constexpr std::string_view kTopicNewApplication = "::/new_application.htm";
inline constexpr std::string_view kTopicNewState = "::/new_state.htm";
inline constexpr std::string_view kTopicAddEventHandler = "::/add_event_handler.htm";
inline constexpr std::string_view kTopicSetAsDefaultState = "::/set_as_default_state.htm";

class ControlSettings {
  public:
    ControlSettings() { Reload(); }
    void Reload();

    int MaxLevel() const { return maxLevel_; }
    // The help folder; empty when the add-in's registration names none.
    const std::string &HelpPath() const { return helpPath_; }
    // The page of a topic; the topic alone (which names no page) without a help path.
    std::string HelpPage(std::string_view topic) const;

    // The settings as the library read them when it was loaded.
    static const ControlSettings &AtLoad();

  private:
    int maxLevel_ = 4;
    std::string helpPath_;
};

} // namespace velmora::ramulo::shell
