// Every test process of the window layer works in a per-user folder of its own: a temporary
// folder that VELMORA_HOME names from before the first test until the process ends.
#include "vtesting/temp_folder.h"

namespace {

[[maybe_unused]] const std::string &g_home = vtesting::ProcessTestHome();

} // namespace
