// The state-change report. Every change of an application's state, and the end of an
// application thread, is reported here; state tracking hands the reports to the desktop.
#include "internal.h"

namespace kelvane {

int ReportStateChange(SME_EVENT_T * /*pEvent*/, SME_APP_T * /*pApp*/, SME_STATE_T /*newState*/) {
    return 1;
}

} // namespace kelvane
