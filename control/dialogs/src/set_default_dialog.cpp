// The Set Default State dialog. With nothing to choose OK stays enabled, so a dialog without Cancel
// can always be left.
#include "ramulo/dialogs/set_default_dialog.h"

#include "ramulo/dialogs/dialog_texts.h"

namespace velmora::ramulo::dialogs {

using velmora::ui::Field;
using velmora::ui::FieldKind;

SetDefaultDialog::SetDefaultDialog(velmora::ui::UiServices &, SetDefaultSetup setup)
    : DialogModel("Set Default State", HelpPageFor(setup.helpFolder, "::/set_as_default_state.htm")),
      setup_(std::move(setup)) {
    Add(Field{.id = kStates, .kind = FieldKind::Choice, .caption = "Choose a state as default:"});
    onInit = [this](DialogModel &) {
        // With nothing to pick, OK must still be able to close a dialog without Cancel.
        SetOkEnabled(setup_.candidates.empty());
        SetCancelAllowed(!setup_.forced);
        SetItems(kStates, setup_.candidates);
        SetEnabled(kStates, true);
        SetFocus(kStates);
    };
    onChange = [this](DialogModel &, int id) {
        if (id == kStates) SetOkEnabled(true);
    };
    onOk = [this](DialogModel &) { return Ok(); };
}

bool SetDefaultDialog::Ok() {
    const Field &states = GetField(kStates);
    if (states.current < 0) return true; // no choice: close without a request
    if (setup_.accept) setup_.accept(states.items[static_cast<std::size_t>(states.current)]);
    return true;
}

} // namespace velmora::ramulo::dialogs
