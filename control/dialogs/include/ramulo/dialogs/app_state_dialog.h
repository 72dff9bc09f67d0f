// The Add Application (State) dialog: one modal dialog for a new application of a project and
// for a new state of an application or state. It collects the name and the entry and exit
// function names, proposes "<name>Entry" and "<name>Exit" as the name is typed, and checks the
// input on OK (blanks, the name's characters, a name already taken). What OK then does with the
// project and the files is the caller's `accept`, which says whether the dialog closes.
#pragma once

#include <functional>
#include <string>

#include "vui/dialog_model.h"

namespace velmora::ramulo::dialogs {

enum class AppStateMode { Application, State };

// The values OK hands on: trimmed; an unchecked function box gives "NULL".
struct AppStateValues {
    std::string name;
    std::string entry;
    std::string exit;
    bool hasEntry = true;
    bool hasExit = true;
};

struct AppStateSetup {
    AppStateMode mode = AppStateMode::State;
    std::string parentName; // state mode: the selected item's name
    std::string helpFolder; // where the help pages are
    // Whether the name is taken already (compared without regard to case by the caller).
    std::function<bool(const std::string &name)> nameExists;
    // Carries out OK; true closes the dialog, false keeps it open.
    std::function<bool(const AppStateValues &values)> accept;
};

class AppStateDialog final : public velmora::ui::DialogModel {
  public:
    // Field ids.
    static constexpr int kParent = 421;
    static constexpr int kNameLabel = 201;
    static constexpr int kName = 417;
    static constexpr int kHasEntry = 452;
    static constexpr int kEntry = 1004;
    static constexpr int kHasExit = 453;
    static constexpr int kExit = 418;

    AppStateDialog(velmora::ui::UiServices &ui, AppStateSetup setup);

  private:
    void Init();
    void Changed(int id);
    bool Ok();
    // The first check that fails shows its message and puts the focus on its field.
    bool Refuse(std::string_view message, int field, std::string_view caption);

    velmora::ui::UiServices &ui_;
    AppStateSetup setup_;
};

inline constexpr std::string_view kBlankNameMessage =
    "Application(state, exit action, entry action) name can not contain any white space.";
inline constexpr std::string_view kNameFirstLetterMessage =
    "First letter in an application(state) name must be '[A-Za-z|_]'.";
inline constexpr std::string_view kNameLettersMessage =
    "Letters in an application(state) name must be '[A-Za-z|0-9|_]'.";
inline constexpr std::string_view kNameExistsMessage =
    "Error!\nThe name already exists. Please choose another application(state) name.";

} // namespace velmora::ramulo::dialogs
