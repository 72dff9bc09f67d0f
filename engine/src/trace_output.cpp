// The default trace output. Device builds have no means to learn a trace receiver, so there the
// text reaches only an installed output procedure.
#include "engine_trace.h"

namespace kelvane {

int DefaultAsciiOutput(const char * /*text*/) { return 0; }

int DefaultWideOutput(const wchar_t * /*text*/) { return 0; }

} // namespace kelvane
