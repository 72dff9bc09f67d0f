// vwin_peer started as a child process, behind the emulator in cross builds.
#pragma once

#include "vtesting/child_process.h"

#include <string>
#include <vector>

namespace peer {

// Ends when its input closes: the destructor waits for it.
class Process : public vtesting::ChildProcess {
  public:
    explicit Process(const std::vector<std::string> &arguments);
};

} // namespace peer
