// The add-in's hold on the control: given the control object that the IDE created for the
// tool window, it takes the control's IRamuloCtrl, finds the connection point of
// _IRamuloCtrlEvents and advises the sink there, keeping the cookie; Disconnect unadvises with
// the cookie and releases everything.
#pragma once

#include "com/connection_point.h"
#include "com/status.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "ramulo/protocol/ramulo_ctrl.h"

#include <cstdint>

namespace velmora::lumbrix {

using velmora::ramulo::_IRamuloCtrlEvents;
using velmora::ramulo::IRamuloCtrl;

class ControlConnection {
  public:
    ControlConnection() = default;
    ControlConnection(const ControlConnection &) = delete;
    ControlConnection &operator=(const ControlConnection &) = delete;
    ~ControlConnection() { Disconnect(); }

    // Ends a previous connection first. On failure nothing stays held and the sink answers
    // nothing.
    com::Status Connect(com::IUnknown *control, RamuloEventsSink &sink);
    void Disconnect();

    bool Connected() const { return static_cast<bool>(ctrl_); }
    IRamuloCtrl *Ctrl() const { return ctrl_.Get(); }
    std::uint32_t Cookie() const { return cookie_; }

  private:
    com::ComPtr<IRamuloCtrl> ctrl_;
    com::ComPtr<com::IConnectionPoint> point_;
    com::ComPtr<RamuloEventsSink> sink_;
    std::uint32_t cookie_ = 0;
};

} // namespace velmora::lumbrix
