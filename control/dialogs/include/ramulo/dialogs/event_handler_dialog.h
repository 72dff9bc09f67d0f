// The Add Event Handler dialog, in add mode (a new handler of a state or an application's root
// state) and in edit mode (an existing handler). It offers the known event identifiers and
// every state of the application as destination, proposes "On<state><event>" as action name,
// keeps OK disabled until the handler is complete, and checks the input on OK. An edit that
// changes nothing closes without asking anything; otherwise `accept` carries the handler out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vui/dialog_model.h"

namespace velmora::ramulo::dialogs {

enum class HandlerMode { Add, Edit };

// The values OK hands on: the trimmed event identifier, the destination ("" for an internal
// transition) and the action name ("NULL" when the action box is unchecked).
struct HandlerValues {
    std::string event;
    std::string destination;
    std::string action;
    bool internal = true;
    bool hasAction = true;
};

struct HandlerSetup {
    HandlerMode mode = HandlerMode::Add;
    std::string ownerName;                 // the handler's state (or application)
    std::vector<std::string> eventIds;     // offered in the event list
    std::vector<std::string> destinations; // the application and every state in it
    // Edit mode: the handler's labels as the tree shows them.
    std::string handlerLabel;
    std::string transitionLabel;
    std::string actionLabel;
    std::string helpFolder;
    // Whether the event is handled already: add mode by any handler of the owner, edit mode by
    // another handler of the owner.
    std::function<bool(const std::string &event)> eventTaken;
    // Carries out OK (the dialog closes afterwards).
    std::function<void(const HandlerValues &values)> accept;
};

class EventHandlerDialog final : public velmora::ui::DialogModel {
  public:
    static constexpr int kOwner = 422;
    static constexpr int kEvent = 461;
    static constexpr int kTransit = 1006;
    static constexpr int kDestination = 1010;
    static constexpr int kInternal = 1007;
    static constexpr int kHasAction = 454;
    static constexpr int kAction = 1011;

    EventHandlerDialog(velmora::ui::UiServices &ui, HandlerSetup setup);

    // Edit mode: what the handler was (read from its labels when the dialog started).
    const HandlerValues &OldValues() const { return old_; }

  private:
    void Init();
    void InitEdit();
    void Changed(int id);
    void EventChanged();
    void UpdateOk();
    bool Ok();
    bool Refuse(std::string_view message, int field, std::string_view caption);
    HandlerValues Current() const;

    velmora::ui::UiServices &ui_;
    HandlerSetup setup_;
    HandlerValues old_;
};

inline constexpr std::string_view kHandlerBlankMessage =
    "Event ID and event handler name can not contain any white space.";
inline constexpr std::string_view kEventFirstLetterMessage =
    "First letter in an event name must be '[A-Za-z|_]'.";
inline constexpr std::string_view kEventLettersMessage = "Letters in an event name must be '[A-Za-z|0-9|_]'.";
inline constexpr std::string_view kHandlerExistsMessage =
    "Error!\nA handler for this event already exists. Please choose another event.";
inline constexpr std::string_view kEventIdExistsMessage =
    "Error!\nThe name already exists. Please choose another event ID.";
inline constexpr std::string_view kDestinationGoneMessage =
    "The transition state may be deleted already. Choose another state to be transited to!";

} // namespace velmora::ramulo::dialogs
