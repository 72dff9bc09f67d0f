// Every test process of the window layer works in a per-user folder of its own: a temporary
// folder that VELMORA_HOME names from before the first test until the process ends.
#pragma once

#include <string>

namespace vwin::testing {

const std::string &TestHome();

} // namespace vwin::testing
