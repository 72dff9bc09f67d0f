/*
 * Ties a control and an event sink together in both directions: the control calls the sink through
 * a connection point, and the sink answers through the control's interface. Connect collects the
 * interfaces in locals and moves them into the members only after Advise succeeds, so a failed
 * attempt leaves the members empty. Disconnect undoes both directions; Connect runs it first, even
 * when the new control is null.
 */
#include "lumbrix/protocol/control_connection.h"

namespace velmora::lumbrix {

com::Status ControlConnection::Connect(com::IUnknown *control, RamuloEventsSink &sink) {
    Disconnect();
    if (control == nullptr) return com::Status::Error(com::E_POINTER, "no control object to connect to");
    com::ComPtr<IRamuloCtrl> ctrl;
    if (com::Failed(control->QueryInterface(IRamuloCtrl::kIid, ctrl.PutVoid())) || !ctrl) {
        return com::Status::Error(com::E_NOINTERFACE, "the control object has no IRamuloCtrl interface");
    }
    com::ComPtr<com::IConnectionPointContainer> container;
    if (com::Failed(control->QueryInterface(com::IConnectionPointContainer::kIid, container.PutVoid())) ||
        !container) {
        return com::Status::Error(com::E_NOINTERFACE, "the control object has no connection points");
    }
    com::ComPtr<com::IConnectionPoint> point;
    if (const com::HRESULT hr = container->FindConnectionPoint(_IRamuloCtrlEvents::kIid, point.Put());
        com::Failed(hr) || !point) {
        return com::Status::Error(com::Failed(hr) ? hr : com::E_FAIL,
                                  "the control object does not raise _IRamuloCtrlEvents");
    }
    // The sink answers from the moment the control can call it.
    sink.Connect(ctrl.Get());
    std::uint32_t cookie = 0;
    if (const com::HRESULT hr = point->Advise(static_cast<_IRamuloCtrlEvents *>(&sink), &cookie);
        com::Failed(hr)) {
        sink.Disconnect();
        return com::Status::Error(hr, "the control refused the event sink (" + com::HResultName(hr) + ")");
    }
    ctrl_ = std::move(ctrl);
    point_ = std::move(point);
    sink_ = com::ComPtr<RamuloEventsSink>(&sink);
    cookie_ = cookie;
    return com::Status::Ok();
}

void ControlConnection::Disconnect() {
    // Unadvise needs both the point and the cookie, so it comes before they are cleared. Without a
    // connection the guards skip the calls, and a repeated Disconnect changes nothing.
    if (point_) point_->Unadvise(cookie_);
    if (sink_) sink_->Disconnect();
    cookie_ = 0;
    point_.Reset();
    sink_.Reset();
    ctrl_.Reset();
}

} // namespace velmora::lumbrix
