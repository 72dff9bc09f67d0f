/*
 * Builds three small state machines that turn the events reaching them into text lines in one
 * shared log. Each machine has a root state without handlers whose default child does the work, so
 * activation ends in a state ready to receive. Handlers run on whichever thread runs the
 * application and append through the log's lock, letting a test on another thread wait for the
 * lines. The handlers are internal transitions, so no event changes a machine's state.
 */
#include "probe_machine.h"

#include <cstdint>

// clang-format off
SME_BEGIN_STATE_DECLARE(ProbeA)
    SME_STATE_DECLARE(ProbeA)
    SME_STATE_DECLARE(ReadyA)
    SME_MAX_STATE(ProbeA)
SME_END_STATE_DECLARE

SME_BEGIN_STATE_DECLARE(ProbeB)
    SME_STATE_DECLARE(ProbeB)
    SME_STATE_DECLARE(ReadyB)
    SME_MAX_STATE(ProbeB)
SME_END_STATE_DECLARE

SME_BEGIN_STATE_DECLARE(ProbeC)
    SME_STATE_DECLARE(ProbeC)
    SME_STATE_DECLARE(ReadyC)
    SME_MAX_STATE(ProbeC)
SME_END_STATE_DECLARE

namespace {

// Formats an event while its handler runs, copying any payload bytes into the string so that the
// log does not depend on the event afterwards. For the pointer format, data1 holds the address and
// data2 the byte count; a count of 0 gives "size=0 data=" and reads nothing.
std::string Describe(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    std::string line = std::string(pApp->appName) + ":" + std::to_string(pEvent->eventId);
    if (pEvent->dataFormat == SME_EVENT_DATA_FORMAT_PTR) {
        line += " size=" + std::to_string(pEvent->data2) + " data=";
        const auto *bytes = reinterpret_cast<const uint8_t *>(pEvent->data1);
        for (uint32_t i = 0; i < pEvent->data2; ++i) line += (i ? "," : "") + std::to_string(bytes[i]);
    }
    line += " tag=" + std::to_string(pEvent->extTag) + " origin=" + std::to_string(pEvent->origin) +
            " broadcast=" + std::to_string(pEvent->broadcast);
    return line;
}

int Record(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    TheProbeLog()->Add(Describe(pApp, pEvent));
    return 0;
}

// Both events are addressed to the posting application itself, so ProbeB cannot receive them. They
// are logged by separate calls of Record, after this event's line.
int PostTwo(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    Record(pApp, pEvent);
    SmePostEvent(SmeCreateIntEvent(EV_INNER_1, 0, 0, 0, pApp));
    SmePostEvent(SmeCreateIntEvent(EV_INNER_2, 0, 0, 0, pApp));
    return 0;
}

// Logs before consuming, so the line shows the event as it arrived. ProbeB answers the same event
// with Record instead, and a line from it would reveal that a broadcast went on.
int Consume(SME_APP_T *pApp, SME_EVENT_T *pEvent) {
    Record(pApp, pEvent);
    SmeConsumeEvent(pEvent);
    return 0;
}

// Unlike the other handlers it does not log the event, just one line with both results once both
// calls have returned.
int CallService(SME_APP_T *, SME_EVENT_T *) {
    char posted[3] = {'a', 'b', 'c'};
    char sent[1] = {'x'};
    int postResult = AgtPostServiceCall(3, posted, 3);
    int sendResult = AgtSendServiceCall(4, sent, 1);
    TheProbeLog()->Add("service post=" + std::to_string(postResult) + " send=" + std::to_string(sendResult));
    return 0;
}

} // namespace

SME_BEGIN_STATE_DEF(ProbeA, ProbeA)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(ProbeA, ReadyA)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_RECORD, Record, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_POST_TWO, PostTwo, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_INNER_1, Record, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_INNER_2, Record, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_CONSUME, Consume, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_SERVICE, CallService, SME_INTERNAL_TRAN)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(ProbeA)
    SME_STATE(ProbeA, ProbeA, SME_INVALID_STATE, ReadyA)
    SME_STATE(ProbeA, ReadyA, 0, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(ProbeA, "ProbeA")

SME_BEGIN_STATE_DEF(ProbeB, ProbeB)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(ProbeB, ReadyB)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_RECORD, Record, SME_INTERNAL_TRAN)
    SME_ON_EVENT(EV_CONSUME, Record, SME_INTERNAL_TRAN)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(ProbeB)
    SME_STATE(ProbeB, ProbeB, SME_INVALID_STATE, ReadyB)
    SME_STATE(ProbeB, ReadyB, 0, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(ProbeB, "ProbeB")

SME_BEGIN_STATE_DEF(ProbeC, ProbeC)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
SME_END_STATE_DEF

SME_BEGIN_STATE_DEF(ProbeC, ReadyC)
    SME_STATE_ENTRY_FUNC(NULL)
    SME_STATE_EXIT_FUNC(NULL)
    SME_ON_EVENT(EV_RECORD, Record, SME_INTERNAL_TRAN)
SME_END_STATE_DEF

SME_BEGIN_STATE_TREE_DEF(ProbeC)
    SME_STATE(ProbeC, ProbeC, SME_INVALID_STATE, ReadyC)
    SME_STATE(ProbeC, ReadyC, 0, -1)
SME_END_STATE_TREE_DEF

SME_APPLICATION_DEF(ProbeC, "ProbeC")
// clang-format on

ProbeLog *TheProbeLog() {
    // Built on the first call, which C++ makes safe when several threads arrive together; the
    // pointer then stays the same for later callers.
    static ProbeLog log;
    return &log;
}

void ActivateProbes() {
    SmeActivateApp(SME_APP(ProbeB), nullptr);
    SmeActivateApp(SME_APP(ProbeA), nullptr); // activated last: first to see a broadcast
}

// Reverse order of activation.
void DeactivateProbes() {
    SmeDeactivateApp(SME_APP(ProbeA));
    SmeDeactivateApp(SME_APP(ProbeB));
}
