// What the add-in's tests see of the stand-in tree control: the notifications it received, in
// order, and its half of the requests. The stand-in is the control's automation object with
// recording notifications, served under the control's ProgID from a library of its own.
#pragma once

#include <string>
#include <vector>

#include "com/unknown.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"

namespace velmora::lumbrix::testing {

class ITestControl : public com::IUnknown {
  public:
    static constexpr com::IID kIid{
        0x7A3C51E2, 0x4B1D, 0x4F0A, {0x8E, 0x61, 0x2C, 0x9B, 0x5D, 0x14, 0xA7, 0xF0}};

    // "OnProjectUpdated(1)", "OnItemAdded(<path>)", "OnDebuggerModeChanged()" and so on.
    virtual std::vector<std::string> &Notifications() = 0;
    virtual velmora::ramulo::RamuloCtrlObject &Control() = 0;

  protected:
    ~ITestControl() = default;
};

} // namespace velmora::lumbrix::testing
