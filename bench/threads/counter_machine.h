// The application of the external-event benchmark: one state whose handler counts EV_COUNT.
#pragma once

#include <atomic>
#include <cstdint>

#include "sme.h"

constexpr int EV_COUNT = 1;

SME_APP_DEC(Counter);

// Events the Counter application has handled, on whatever thread runs it.
extern std::atomic<uint64_t> g_counted;
