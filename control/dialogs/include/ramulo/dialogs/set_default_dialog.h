// The Set Default State dialog: the user picks which of a composite state's child states becomes
// its default. In its forced mode (after the default child was deleted or moved away) it has
// no Cancel and Escape does not close it, so a default is always chosen; OK stays disabled
// until a state is picked. Otherwise Cancel leaves the default as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vui/dialog_model.h"

namespace velmora::ramulo::dialogs {

struct SetDefaultSetup {
    std::vector<std::string> candidates; // the parent's child states that are not its default
    bool forced = true;
    std::string helpFolder;
    // Carries out OK with the chosen state (the dialog closes afterwards).
    std::function<void(const std::string &chosen)> accept;
};

class SetDefaultDialog final : public velmora::ui::DialogModel {
  public:
    static constexpr int kStates = 420;

    SetDefaultDialog(velmora::ui::UiServices &ui, SetDefaultSetup setup);

  private:
    bool Ok();

    SetDefaultSetup setup_;
};

} // namespace velmora::ramulo::dialogs
