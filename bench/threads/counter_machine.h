// The application of the external-event benchmark: one state whose handler counts EV_COUNT.
// Each receiving thread runs its own copy of the application record, which carries its count.
#pragma once

#include <atomic>
#include <cstdint>

#include "sme.h"

constexpr int EV_COUNT = 1;

SME_APP_DEC(Counter);

// A receiver's application: the Counter tables with a state and a count of its own. The
// record comes first, so that the handler finds the count from the application it is given.
struct CountingApp {
    SME_APP_T app;
    std::atomic<uint64_t> counted{0};
    CountingApp() : app(*SME_APP(Counter)) {}
};
