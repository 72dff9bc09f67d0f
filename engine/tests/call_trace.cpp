/*
 * Keeps the one call trace that recorders and tests share, built on first use.
 */
#include "call_trace.h"

CallTrace &TheTrace() {
    static CallTrace trace;
    return trace;
}
