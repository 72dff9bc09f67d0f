/*
 * Runs the Add Application (State) dialog through three hooks of its base class. The constructor
 * only lays out the fields; Init then fills in what depends on the mode, and Changed keeps the
 * proposed function names, the boxes and the OK button in step with the input. Ok reads the fields
 * afresh, stops at the first failed check and hands the values to the caller, whose answer decides
 * whether the dialog closes.
 */
#include "ramulo/dialogs/app_state_dialog.h"

#include "ramulo/dialogs/dialog_texts.h"

namespace velmora::ramulo::dialogs {

using velmora::ui::Field;
using velmora::ui::FieldKind;

namespace {

std::string HelpTopic(AppStateMode mode) {
    return mode == AppStateMode::Application ? "::/new_application.htm" : "::/new_state.htm";
}

} // namespace

// The help page is worked out from setup while the base class is built, which comes before setup
// is moved into the member.
AppStateDialog::AppStateDialog(velmora::ui::UiServices &ui, AppStateSetup setup)
    : DialogModel("Add Application (State)", HelpPageFor(setup.helpFolder, HelpTopic(setup.mode))), ui_(ui),
      setup_(std::move(setup)) {
    Add(Field{.id = kParent, .kind = FieldKind::Label, .caption = "Parent State Name: "});
    Add(Field{.id = kNameLabel, .kind = FieldKind::Label, .text = "Application or State Name:"});
    Add(Field{.id = kName, .kind = FieldKind::Text});
    Add(Field{.id = kHasEntry, .kind = FieldKind::Check, .caption = "Entry Function:"});
    Add(Field{.id = kEntry, .kind = FieldKind::Text});
    Add(Field{.id = kHasExit, .kind = FieldKind::Check, .caption = "Exit Function:"});
    Add(Field{.id = kExit, .kind = FieldKind::Text});
    onInit = [this](DialogModel &) { Init(); };
    onChange = [this](DialogModel &, int id) { Changed(id); };
    onOk = [this](DialogModel &) { return Ok(); };
}

void AppStateDialog::Init() {
    SetChecked(kHasEntry, true);
    SetChecked(kHasExit, true);
    if (setup_.mode == AppStateMode::Application) {
        SetTitle("Add a New Application");
        SetText(kNameLabel, "Application Name:");
        SetText(kParent, "No Parent Application or State");
    } else {
        SetTitle("Add a New State");
        SetText(kNameLabel, "State Name:");
        SetText(kParent, setup_.parentName);
    }
    SetOkEnabled(false);
    SetFocus(kName);
}

// Each change of the name replaces both proposals, including names typed by hand: " Idle " gives
// "IdleEntry" and "IdleExit". Clearing the name empties them and disables OK.
void AppStateDialog::Changed(int id) {
    if (id == kName) {
        const std::string name = TrimmedText(GetField(kName).text);
        SetOkEnabled(!name.empty());
        SetText(kEntry, name.empty() ? "" : name + "Entry");
        SetText(kExit, name.empty() ? "" : name + "Exit");
    } else if (id == kHasEntry) {
        SetEnabled(kEntry, GetField(kHasEntry).checked);
    } else if (id == kHasExit) {
        SetEnabled(kExit, GetField(kHasExit).checked);
    }
}

// Returns false so that a failed check can return its result straight from Ok, which keeps the
// dialog open.
bool AppStateDialog::Refuse(std::string_view message, int fieldId, std::string_view caption) {
    ShowError(ui_, message, caption);
    SetFocus(fieldId);
    return false;
}

bool AppStateDialog::Ok() {
    AppStateValues values;
    values.name = TrimmedText(GetField(kName).text);
    values.entry = TrimmedText(GetField(kEntry).text);
    values.exit = TrimmedText(GetField(kExit).text);
    values.hasEntry = GetField(kHasEntry).checked;
    values.hasExit = GetField(kHasExit).checked;

    auto blankOrEmpty = [](const std::string &text) { return text.empty() || HasBlank(text); };
    if (blankOrEmpty(values.name)) return Refuse(kBlankNameMessage, kName, kControlCaption);
    // A function name counts only while its box is checked; with the box off, even an empty field
    // passes.
    if (values.hasEntry && blankOrEmpty(values.entry))
        return Refuse(kBlankNameMessage, kEntry, kControlCaption);
    if (values.hasExit && blankOrEmpty(values.exit)) return Refuse(kBlankNameMessage, kExit, kControlCaption);
    // "2Idle" fails on its first character, "Idle-2" on a later one; "My State" was already
    // refused for its blank.
    switch (CheckName(values.name)) {
    case NameFault::FirstCharacter:
        return Refuse(kNameFirstLetterMessage, kName, kControlCaption);
    case NameFault::LaterCharacter:
        return Refuse(kNameLettersMessage, kName, kControlCaption);
    case NameFault::None:
        break;
    }
    // Asked last, with a name that is trimmed and well formed. Without the callback no name counts
    // as taken.
    if (setup_.nameExists && setup_.nameExists(values.name))
        return Refuse(kNameExistsMessage, kName, "Error");
    // Set after the checks, replacing whatever text the disabled field still holds.
    if (!values.hasEntry) values.entry = "NULL";
    if (!values.hasExit) values.exit = "NULL";
    // Without an accept callback OK simply closes the dialog.
    return !setup_.accept || setup_.accept(values);
}

} // namespace velmora::ramulo::dialogs
