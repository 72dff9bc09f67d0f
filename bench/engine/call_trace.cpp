/*
 * Holds the one trace object behind the report functions and words a recorded call, so an Exit
 * with subject 3 becomes "exit of state 3".
 */
#include "call_trace.h"

namespace bench {

CallTrace g_trace;

std::string Describe(const Call &call) {
    switch (call.kind) {
    case CallKind::Entry:
        return "entry of state " + std::to_string(call.subject);
    case CallKind::Exit:
        return "exit of state " + std::to_string(call.subject);
    case CallKind::Action:
        return "action for event " + std::to_string(call.subject);
    }
    return "unknown call";
}

} // namespace bench
