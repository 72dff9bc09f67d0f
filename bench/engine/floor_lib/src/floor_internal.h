// Shared by the interface floor's sources; nothing here is exported.
#pragma once

#include "floorlib/floor_api.h"

namespace floorlib {

// The calling thread's context, read the way the engine reads its own: an initial-exec slot,
// a plain thread-pointer access.
extern constinit thread_local FLR_CONTEXT_T *t_context __attribute__((tls_model("initial-exec")));

// FlrDispatchEvent's work without the exported name's indirection (the run loop calls it).
int Dispatch(FLR_CONTEXT_T *context, FLR_EVENT_T *event, FLR_APP_T *app);

} // namespace floorlib
