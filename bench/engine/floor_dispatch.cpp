// The hierarchical floor's event processing: the handler search up the parent chain, then the
// action alone or the exit path, the action, the entry path and the default descent.
#include "floor_machine.h"

namespace bench::floor_peer {

bool FloorMachine::Dispatch(int eventId) {
    int state = current_;
    const Handler *handler;
    for (;;) {
        handler = &table_[state][eventId];
        if (handler->next != kNoHandler) break;
        if (state == 0) return false;
        state = parent_[state];
    }
    if (handler->next == kInternal)
        handler->action(*this, eventId);
    else
        Transition(*handler, eventId);
    return true;
}

void FloorMachine::Transition(const Handler &handler, int eventId) {
    int16_t exitPath[kMaxPath], entryPath[kMaxPath];
    int exits = 0, entries = 0;
    for (int s = current_; s != 0; s = parent_[s])
        exitPath[exits++] = static_cast<int16_t>(s);
    for (int s = handler.next; s != 0; s = parent_[s])
        entryPath[entries++] = static_cast<int16_t>(s);
    while (exits > 1 && entries > 1 && exitPath[exits - 1] == entryPath[entries - 1])
        --exits, --entries;

    for (int i = 0; i < exits; ++i) {
        current_ = exitPath[i];
        exit_[current_](*this, current_, eventId);
    }
    handler.action(*this, eventId);
    for (int i = entries - 1; i >= 0; --i) {
        current_ = entryPath[i];
        entry_[current_](*this, current_, eventId);
    }
    int state = handler.next;
    while (defaultChild_[state] != kNoState) {
        state = defaultChild_[state];
        current_ = state;
        entry_[state](*this, state, eventId);
    }
    current_ = state;
}

} // namespace bench::floor_peer
