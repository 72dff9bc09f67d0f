// A recorder of the calls the engine makes into application code: which function ran, in which
// currentState, with which event. Tests compare the recorded lines with the expected order.
#pragma once

#include <string>
#include <vector>

#include "sme.h"

struct CallTrace {
    std::vector<std::string> lines;
    bool recording = true; // off where the recorder's own allocations would disturb a test

    void Record(const char *function, const SME_APP_T *pApp, const SME_EVENT_T *pEvent) {
        if (!recording) return;
        std::string line = std::string(function) + "(" + std::to_string(pApp->currentState) + ",";
        line += pEvent ? std::to_string(pEvent->eventId) : std::string("-");
        lines.push_back(line + ")");
    }
    void Clear() { lines.clear(); }
};

CallTrace &TheTrace();

// Defines an action function Name that records itself.
#define TRACED_FN(Name)                                                                                      \
    int Name(SME_APP_T *pApp, SME_EVENT_T *pEvent) {                                                         \
        TheTrace().Record(#Name, pApp, pEvent);                                                              \
        return 0;                                                                                            \
    }
