// The registration command: registers or unregisters class server libraries in the per-user
// class registry, as an installation does.
//
//     velmora-regsvr [-u] LIBRARY...
//
// Each library is handled in turn; a failure is reported and the others are still done. The
// exit status is 0 when all succeeded, 1 when one failed, 2 for a malformed command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::com {

int RunRegistrationTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace velmora::com
