// The first start on a fresh per-user folder: the product's own add-in is registered as its
// installation step (lumbrix-register) would, so that a new user finds Velmora in the Studio
// without a step of their own. A folder that has an add-in list already is left alone (the
// user may have taken the add-in out on purpose).
#pragma once

#include <string>

#include "studio/studio_paths.h"

namespace velmora::studio {

struct FirstStartResult {
    bool registered = false; // the installation step ran and succeeded
    std::string message;     // what happened, for the Output window; empty when nothing ran
};

FirstStartResult RegisterProductAddInOnFirstStart(const StudioPaths &paths);

} // namespace velmora::studio
