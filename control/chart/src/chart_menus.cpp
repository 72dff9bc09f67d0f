// The chart's menus and what each command does. The transition menu holds at most 101 entries, the
// size of its command range; transitions beyond it under one point are not offered.
#include "ramulo/chart/chart_menus.h"

#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::chart {
namespace {

// The function of an entry or exit label: the text after the prefix, trimmed.
bool HasFunction(std::string_view label, std::string_view prefix) {
    // Only a leading prefix is cut off, so "Entry: Foo" and plain "Foo" both count as having a
    // function, while a bare "Entry:" does not.
    if (label.substr(0, prefix.size()) == prefix) label.remove_prefix(prefix.size());
    return !Trim(label).empty();
}

// The lookup goes by event text and the first matching handler decides. Without a match the empty
// result makes NothingAfterLastColon true, which grays the menu entry.
std::string ActionLabelFor(const ChartState &source, std::string_view event) {
    for (const ChartHandler &handler : source.handlers)
        if (handler.event == event) return std::string(Trim(handler.actionLabel));
    return {};
}

// A label without a colon is judged whole. Otherwise only the part behind the last one counts:
// "a:b:" has nothing left, "a:b" still has "b".
bool NothingAfterLastColon(std::string_view label) {
    const std::size_t colon = label.rfind(':');
    return Trim(colon == std::string_view::npos ? label : label.substr(colon + 1)).empty();
}

} // namespace

std::vector<MenuItem> ContextMenu(const ChartModel &model, int state) {
    // An index outside the model, such as the -1 that StateAt returns beside the boxes, gets the
    // menu for saving the whole chart.
    if (state < 0 || state >= model.size())
        return {{kCmdSaveBmp, "Save as BMP file", false}, {kCmdSaveTxt, "Save as TXT file", false}};
    const ChartState &chosen = model.State(state);
    const bool noEntry = !HasFunction(chosen.entryLabel, "Entry:");
    const bool noExit = !HasFunction(chosen.exitLabel, "Exit:");
    // Index 0 is the root that Build reads first. It gets Remove Application where other states
    // get Set As Default and Delete State.
    if (state == 0)
        return {{kCmdNewState, "New State", false},
                {kCmdRemoveApplication, "Remove Application", false},
                {kCmdAddEventHandler, "Add Event Handler", false},
                {0, "", false},
                {kCmdGoToEntry, "Go To Entry", noEntry},
                {kCmdGoToExit, "Go To Exit", noExit}};
    return {{kCmdNewState, "New State", false},
            {kCmdSetAsDefault, "Set As Default", chosen.isDefault},
            {kCmdDeleteState, "Delete State", false},
            {kCmdAddEventHandler, "Add Event Handler", false},
            {0, "", false},
            {kCmdGoToEntry, "Go To Entry", noEntry},
            {kCmdGoToExit, "Go To Exit", noExit}};
}

std::vector<TransitionMenuEntry> TransitionMenu(const ChartModel &model, const ChartLayout &layout,
                                                const std::vector<int> &hits) {
    std::vector<TransitionMenuEntry> entries;
    // Both ends of the command range are usable, hence the + 1.
    const std::size_t room = kLastTransitionCommand - kFirstTransitionCommand + 1;
    for (int hit : hits) {
        if (entries.size() == room) break;
        // Hits are indexes into layout.Transitions(), as TransitionsAt returns them, so the layout
        // must not be updated between the hit test and this call.
        const Transition &transition = layout.Transitions()[static_cast<std::size_t>(hit)];
        const ChartState &source = model.State(transition.source);
        TransitionMenuEntry entry;
        // Commands are numbered by menu position, not by transition index. As no hit is skipped,
        // entry n has command kFirstTransitionCommand + n and belongs to hits[n], which is how a
        // chosen command leads back to its transition.
        entry.command = kFirstTransitionCommand + static_cast<unsigned>(entries.size());
        entry.text = source.name + " -> " + model.State(transition.target).name + ":  " + transition.label;
        entry.actionLabel = ActionLabelFor(source, transition.label);
        if (NothingAfterLastColon(entry.actionLabel)) {
            entry.grayed = true;
            entry.actionLabel = " ";
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

CommandEffect EffectOf(unsigned command, int selected) {
    // The index travels as an unsigned value, so no selection (-1) is turned into 0, the root,
    // instead of wrapping to a huge number.
    const unsigned long state = selected < 0 ? 0 : static_cast<unsigned long>(selected);
    CommandEffect effect;
    switch (command) {
    case kCmdNewState:
    case kCmdAddEventHandler:
    case kCmdDeleteState:
        effect.message = command == kCmdNewState          ? kMsgNewState
                         : command == kCmdAddEventHandler ? kMsgAddEventHandler
                                                          : kMsgDeleteState;
        effect.wParam = state;
        effect.rebuild = effect.repaint = true;
        break;
    case kCmdSetAsDefault:
        effect.message = kMsgSetAsDefault;
        effect.wParam = state;
        effect.repaint = true;
        break;
    case kCmdRemoveApplication:
        effect.message = kMsgRemoveApplication;
        effect.closeAfter = true;
        break;
    case kCmdGoToEntry:
    case kCmdGoToExit:
        effect.message = kMsgGoToEntryExit;
        effect.wParam = state;
        // Entry and exit share one message, and lParam alone tells them apart: 1 for exit, 0 for
        // entry.
        effect.lParam = command == kCmdGoToExit ? 1 : 0;
        effect.posted = effect.closeBefore = true;
        break;
    // An unknown command, including one from the transition range, yields the untouched default
    // effect.
    default:
        break;
    }
    return effect;
}

} // namespace velmora::ramulo::chart
