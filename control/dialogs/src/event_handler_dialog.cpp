// The Add Event Handler dialog. "Internal Transition" clears the destination's selection (its list
// stays for "Transit to"); a destination is selected by its name, or else by the first entry that
// begins with it. The list of events is sorted without regard to case.
#include "ramulo/dialogs/event_handler_dialog.h"

#include <algorithm>

#include "ramulo/dialogs/dialog_texts.h"
#include "ramulo/model/node_labels.h"
#include "vbase/case_compare.h"

namespace velmora::ramulo::dialogs {

using velmora::ui::Field;
using velmora::ui::FieldKind;

namespace {

// The length of the quoted text, two trailing spaces included: 7 + 1 + 3 + 2 = 13. InitEdit cuts
// this many characters off a label, so the number must change together with the label text.
constexpr std::size_t kTransitPrefixLength = 13; // "Transit to:  "
constexpr std::size_t kActionPrefixLength = 9;   // "Action:  "

// Names that differ in case alone count as equal here, so the stable sort in Init leaves them in
// the order the setup gave.
bool LessNoCase(const std::string &a, const std::string &b) {
    return vbase::ToLowerAscii(a) < vbase::ToLowerAscii(b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && vbase::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The entry a destination selects: the one of that name, else the first that begins with it.
int DestinationIndex(const std::vector<std::string> &items, std::string_view name) {
    // The whole list is tried for an equal name before beginnings are considered. With "Busy2"
    // before "Busy", the name "Busy" gives index 1; a single mixed pass would stop at 0.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (vbase::EqualsIgnoringCase(items[i], name)) return static_cast<int>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (StartsWithNoCase(items[i], name)) return static_cast<int>(i);
    // -1 is also what a Choice field holds in current when nothing is selected, so the caller can
    // pass the result on unchecked.
    return -1;
}

} // namespace

// The help folder is read for the base class before setup is moved into setup_; base classes are
// initialised first, so the string is still intact.
EventHandlerDialog::EventHandlerDialog(velmora::ui::UiServices &ui, HandlerSetup setup)
    : DialogModel("Add Event Handler", HelpPageFor(setup.helpFolder, "::/add_event_handler.htm")), ui_(ui),
      setup_(std::move(setup)) {
    Add(Field{.id = kOwner, .kind = FieldKind::Label, .caption = "Current State Name: "});
    Add(Field{.id = kEvent, .kind = FieldKind::Choice, .caption = "Event ID :", .editable = true});
    Add(Field{.id = kTransit, .kind = FieldKind::Radio, .caption = "Transit to", .group = 1});
    Add(Field{.id = kDestination, .kind = FieldKind::Choice});
    Add(Field{.id = kInternal, .kind = FieldKind::Radio, .caption = "Internal Transition", .group = 1});
    Add(Field{.id = kHasAction, .kind = FieldKind::Check, .caption = "Action(Handler Function):"});
    Add(Field{.id = kAction, .kind = FieldKind::Text});
    // The hooks capture this, so the dialog must stay at the address where it was built.
    onInit = [this](DialogModel &) { Init(); };
    onChange = [this](DialogModel &, int id) { Changed(id); };
    onOk = [this](DialogModel &) { return Ok(); };
}

// Sets the starting state of an Add first and lets InitEdit replace parts of it. UpdateOk comes
// after both, because it judges whatever the fields hold by then.
void EventHandlerDialog::Init() {
    std::vector<std::string> events = setup_.eventIds;
    std::stable_sort(events.begin(), events.end(), LessNoCase); // the list is a sorted one
    SetItems(kEvent, std::move(events));
    SetChecked(kHasAction, true);
    SetEnabled(kDestination, false);
    SetChecked(kInternal, true);
    SetText(kOwner, setup_.ownerName);
    SetItems(kDestination, setup_.destinations);
    // Needs the destination list filled above, as InitEdit searches it for the handler's
    // destination.
    if (setup_.mode == HandlerMode::Edit) InitEdit();
    UpdateOk();
    SetFocus(kEvent);
}

// Turns the labels of an existing handler back into field values and records them in old_, which
// Ok later compares with the fields to detect an edit that changed nothing.
void EventHandlerDialog::InitEdit() {
    SetTitle("Edit Event Handler");
    old_.event = setup_.handlerLabel;
    SetText(kEvent, old_.event);
    if (setup_.transitionLabel != "Internal Transition") {
        old_.internal = false;
        SetChecked(kTransit, true);
        // substr throws when its start lies past the end, hence the length test; a label no longer
        // than the prefix gives an empty name. "Transit to:  Busy" has 17 characters and leaves
        // "Busy".
        old_.destination = setup_.transitionLabel.size() > kTransitPrefixLength
                               ? setup_.transitionLabel.substr(kTransitPrefixLength)
                               : std::string();
        SetEnabled(kDestination, true);
        const int index = DestinationIndex(GetField(kDestination).items, old_.destination);
        // An index of -1 leaves the list without a selection, so OK stays disabled for this
        // transition until the user picks a destination.
        SetCurrent(kDestination, index);
        if (index < 0) ShowError(ui_, kDestinationGoneMessage);
    }
    std::string action = setup_.actionLabel.size() > kActionPrefixLength
                             ? setup_.actionLabel.substr(kActionPrefixLength)
                             : std::string();
    // The label shows the function with its parameter list; the field holds the bare name, so
    // everything from the parameters on is cut.
    if (const std::size_t params = action.find(kStateFunctionParams); params != std::string::npos) {
        action.resize(params);
        old_.action = action;
    }
    old_.hasAction = !action.empty();
    if (action.empty()) {
        SetChecked(kHasAction, false);
        SetEnabled(kAction, false);
    }
    SetText(kAction, action);
}

void EventHandlerDialog::Changed(int id) {
    switch (id) {
    case kEvent:
        EventChanged();
        break;
    case kDestination:
        UpdateOk();
        break;
    case kInternal:
        // After this, going back to "Transit to" leaves OK disabled until a destination is picked
        // again.
        SetItems(kDestination, GetField(kDestination).items, -1);
        SetEnabled(kDestination, false);
        UpdateOk();
        break;
    case kTransit:
        SetEnabled(kDestination, true);
        UpdateOk();
        break;
    // The box counts for OK because an internal transition needs an action. The text of kAction
    // has no case here: an empty or blank name is caught by Ok.
    case kHasAction:
        SetEnabled(kAction, GetField(kHasAction).checked);
        UpdateOk();
        break;
    default:
        break;
    }
}

void EventHandlerDialog::EventChanged() {
    const Field &event = GetField(kEvent);
    if (event.current >= 0) {
        // Picked from the list: the pick goes into the edit field, the list shows no pick.
        const std::string picked = event.items[static_cast<std::size_t>(event.current)];
        SetCurrent(kEvent, -1);
        SetText(kEvent, picked);
    }
    const std::string id = TrimmedText(GetField(kEvent).text);
    UpdateOk();
    // Each change of the event replaces the action name, including one typed by hand. Owner "Idle"
    // and event "EvTimer" give "OnIdleEvTimer".
    SetText(kAction, id.empty() ? std::string() : "On" + setup_.ownerName + id);
}

// Reads the fields into one set of values for both UpdateOk and Ok, so the two judge the same
// trimmed texts. The destination stays empty for an internal transition or when nothing is
// selected.
HandlerValues EventHandlerDialog::Current() const {
    HandlerValues values;
    values.event = TrimmedText(GetField(kEvent).text);
    values.internal = GetField(kInternal).checked;
    const Field &destination = GetField(kDestination);
    if (!values.internal && destination.current >= 0)
        values.destination = destination.items[static_cast<std::size_t>(destination.current)];
    values.hasAction = GetField(kHasAction).checked;
    values.action = TrimmedText(GetField(kAction).text);
    return values;
}

// An internal transition without an action would do nothing, so it needs both action and event. A
// real transition needs event and destination, and its action is optional.
void EventHandlerDialog::UpdateOk() {
    const HandlerValues values = Current();
    if (values.internal)
        SetOkEnabled(values.hasAction && !values.event.empty());
    else
        SetOkEnabled(!values.event.empty() && !values.destination.empty());
}

// Returns false so that Ok can hand the result straight back, which keeps the dialog open with the
// focus on the field at fault.
bool EventHandlerDialog::Refuse(std::string_view message, int fieldId, std::string_view caption) {
    ShowError(ui_, message, caption);
    SetFocus(fieldId);
    return false;
}

bool EventHandlerDialog::Ok() {
    HandlerValues values = Current();
    if (HasBlank(values.event)) return Refuse(kHandlerBlankMessage, kEvent, kControlCaption);
    if (values.hasAction) {
        if (HasBlank(values.action) || values.action.empty())
            return Refuse(kHandlerBlankMessage, kAction, kControlCaption);
        if (values.event.empty()) return Refuse(kHandlerBlankMessage, kEvent, kControlCaption);
    }
    if (!values.internal && values.destination.empty()) return true; // nothing to do
    switch (CheckName(values.event)) {
    case NameFault::FirstCharacter:
        return Refuse(kEventFirstLetterMessage, kEvent, kControlCaption);
    case NameFault::LaterCharacter:
        return Refuse(kEventLettersMessage, kEvent, kControlCaption);
    case NameFault::None:
        break;
    }
    // Done after the checks, and it discards any text still standing in the disabled action field.
    if (!values.hasAction) values.action = "NULL";
    if (setup_.mode == HandlerMode::Add) {
        if (setup_.eventTaken && setup_.eventTaken(values.event))
            return Refuse(kHandlerExistsMessage, kEvent, "Error");
    } else {
        // The action is compared only while its box is checked; otherwise values.action is already
        // "NULL" and would not match the old text.
        const bool unchanged = values.event == old_.event && values.internal == old_.internal &&
                               values.destination == old_.destination && values.hasAction == old_.hasAction &&
                               (!values.hasAction || values.action == old_.action);
        if (unchanged) return true;
        if (setup_.eventTaken && setup_.eventTaken(values.event))
            return Refuse(kEventIdExistsMessage, kEvent, "Error");
    }
    if (setup_.accept) setup_.accept(values);
    return true;
}

} // namespace velmora::ramulo::dialogs
