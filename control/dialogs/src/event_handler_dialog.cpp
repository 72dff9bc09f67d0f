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

constexpr std::size_t kTransitPrefixLength = 13; // "Transit to:  "
constexpr std::size_t kActionPrefixLength = 9;   // "Action:  "

bool LessNoCase(const std::string &a, const std::string &b) {
    return vbase::ToLowerAscii(a) < vbase::ToLowerAscii(b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && vbase::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The entry a destination selects: the one of that name, else the first that begins with it.
int DestinationIndex(const std::vector<std::string> &items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (vbase::EqualsIgnoringCase(items[i], name)) return static_cast<int>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (StartsWithNoCase(items[i], name)) return static_cast<int>(i);
    return -1;
}

} // namespace

EventHandlerDialog::EventHandlerDialog(velmora::ui::UiServices &ui, HandlerSetup setup)
    : DialogModel("Add Event Handler", HelpPageFor(setup.helpFolder, "::/add_event_handler.htm")), ui_(ui),
      setup_(std::move(setup)) {
    add(Field{.id = kOwner, .kind = FieldKind::Label, .caption = "Current State Name: "});
    add(Field{.id = kEvent, .kind = FieldKind::Choice, .caption = "Event ID :", .editable = true});
    add(Field{.id = kTransit, .kind = FieldKind::Radio, .caption = "Transit to", .group = 1});
    add(Field{.id = kDestination, .kind = FieldKind::Choice});
    add(Field{.id = kInternal, .kind = FieldKind::Radio, .caption = "Internal Transition", .group = 1});
    add(Field{.id = kHasAction, .kind = FieldKind::Check, .caption = "Action(Handler Function):"});
    add(Field{.id = kAction, .kind = FieldKind::Text});
    onInit = [this](DialogModel &) { Init(); };
    onChange = [this](DialogModel &, int id) { Changed(id); };
    onOk = [this](DialogModel &) { return Ok(); };
}

void EventHandlerDialog::Init() {
    std::vector<std::string> events = setup_.eventIds;
    std::stable_sort(events.begin(), events.end(), LessNoCase); // the list is a sorted one
    setItems(kEvent, std::move(events));
    setChecked(kHasAction, true);
    setEnabled(kDestination, false);
    setChecked(kInternal, true);
    setText(kOwner, setup_.ownerName);
    setItems(kDestination, setup_.destinations);
    if (setup_.mode == HandlerMode::Edit) InitEdit();
    UpdateOk();
    setFocus(kEvent);
}

void EventHandlerDialog::InitEdit() {
    setTitle("Edit Event Handler");
    old_.event = setup_.handlerLabel;
    setText(kEvent, old_.event);
    if (setup_.transitionLabel != "Internal Transition") {
        old_.internal = false;
        setChecked(kTransit, true);
        old_.destination = setup_.transitionLabel.size() > kTransitPrefixLength
                               ? setup_.transitionLabel.substr(kTransitPrefixLength)
                               : std::string();
        setEnabled(kDestination, true);
        const int index = DestinationIndex(field(kDestination).items, old_.destination);
        setCurrent(kDestination, index);
        if (index < 0) ShowError(ui_, kDestinationGoneMessage);
    }
    std::string action = setup_.actionLabel.size() > kActionPrefixLength
                             ? setup_.actionLabel.substr(kActionPrefixLength)
                             : std::string();
    if (const std::size_t params = action.find(kStateFunctionParams); params != std::string::npos) {
        action.resize(params);
        old_.action = action;
    }
    old_.hasAction = !action.empty();
    if (action.empty()) {
        setChecked(kHasAction, false);
        setEnabled(kAction, false);
    }
    setText(kAction, action);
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
        setItems(kDestination, field(kDestination).items, -1);
        setEnabled(kDestination, false);
        UpdateOk();
        break;
    case kTransit:
        setEnabled(kDestination, true);
        UpdateOk();
        break;
    case kHasAction:
        setEnabled(kAction, field(kHasAction).checked);
        UpdateOk();
        break;
    default:
        break;
    }
}

void EventHandlerDialog::EventChanged() {
    const Field &event = field(kEvent);
    if (event.current >= 0) {
        // Picked from the list: the pick goes into the edit field, the list shows no pick.
        const std::string picked = event.items[static_cast<std::size_t>(event.current)];
        setCurrent(kEvent, -1);
        setText(kEvent, picked);
    }
    const std::string id = TrimmedText(field(kEvent).text);
    UpdateOk();
    setText(kAction, id.empty() ? std::string() : "On" + setup_.ownerName + id);
}

HandlerValues EventHandlerDialog::Current() const {
    HandlerValues values;
    values.event = TrimmedText(field(kEvent).text);
    values.internal = field(kInternal).checked;
    const Field &destination = field(kDestination);
    if (!values.internal && destination.current >= 0)
        values.destination = destination.items[static_cast<std::size_t>(destination.current)];
    values.hasAction = field(kHasAction).checked;
    values.action = TrimmedText(field(kAction).text);
    return values;
}

void EventHandlerDialog::UpdateOk() {
    const HandlerValues values = Current();
    if (values.internal)
        setOkEnabled(values.hasAction && !values.event.empty());
    else
        setOkEnabled(!values.event.empty() && !values.destination.empty());
}

bool EventHandlerDialog::Refuse(std::string_view message, int fieldId, std::string_view caption) {
    ShowError(ui_, message, caption);
    setFocus(fieldId);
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
    if (!values.hasAction) values.action = "NULL";
    if (setup_.mode == HandlerMode::Add) {
        if (setup_.eventTaken && setup_.eventTaken(values.event))
            return Refuse(kHandlerExistsMessage, kEvent, "Error");
    } else {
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
