// The other process of the trace receiver tests: traces its text through the default output,
// as a program started from the IDE does, and exits with the trace call's result.
//   kelvane_trace_sender ascii|wide TEXT
#include <cstring>

#include "sme.h"

int main(int argc, char **argv) {
    if (argc != 3) return 100;
    if (std::strcmp(argv[1], "ascii") == 0) return SmeAsciiTrace(SME_TRACE_ALWAYS, "%s", argv[2]);
    if (std::strcmp(argv[1], "wide") == 0) return SmeUnicodeTraceAscFmt(SME_TRACE_ALWAYS, "%s", argv[2]);
    return 101;
}
