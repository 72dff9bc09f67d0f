// The window layer for the control's code, which also uses the automation layer: the window
// layer's C header spells the automation results S_OK, S_FALSE, E_FAIL, SUCCEEDED and FAILED
// as macros for the engine's C code; here they are the automation layer's constants, so the
// macros are taken back right after the window layer's headers.
#pragma once

#include "vwin/win.h"
#include "vwin/win_types.h"

#undef S_OK
#undef S_FALSE
#undef E_FAIL
#undef SUCCEEDED
#undef FAILED
