// Connection points. Cookies are handed out from 1 up and never reused. An event goes to the sinks
// in the order of advice; a sink unadvised while an event is being raised is not called any more, a
// sink advised meanwhile first hears the next event. The result of a raise is the last sink's.
#include "com/connection_point.h"

#include <algorithm>

namespace velmora::com {

HRESULT DispatchConnectionPoint::QueryInterface(const IID &iid, void **object) {
    if (object == nullptr) return E_POINTER;
    if (iid == IUnknown::kIid || iid == IConnectionPoint::kIid) {
        *object = static_cast<IConnectionPoint *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t DispatchConnectionPoint::AddRef() {
    return container_.AddRef();
}
std::uint32_t DispatchConnectionPoint::Release() {
    return container_.Release();
}

HRESULT DispatchConnectionPoint::GetConnectionInterface(IID *iid) {
    if (iid == nullptr) return E_POINTER;
    *iid = outgoing_;
    return S_OK;
}

HRESULT DispatchConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer **container) {
    if (container == nullptr) return E_POINTER;
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT DispatchConnectionPoint::Advise(IUnknown *sink, std::uint32_t *cookie) {
    if (cookie == nullptr) return E_POINTER;
    *cookie = 0;
    if (sink == nullptr) return E_POINTER;
    IDispatch *dispatch = nullptr;
    if (Failed(sink->QueryInterface(outgoing_, reinterpret_cast<void **>(&dispatch))) ||
        dispatch == nullptr) {
        return CONNECT_E_CANNOTCONNECT;
    }
    *cookie = nextCookie_++;
    sinks_.push_back({*cookie, ComPtr<IDispatch>::Attach(dispatch)});
    return S_OK;
}

HRESULT DispatchConnectionPoint::Unadvise(std::uint32_t cookie) {
    const auto it =
        std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink &s) { return s.cookie == cookie; });
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    // Release after the sink has left the list, so that a sink whose release calls back in
    // finds the list consistent.
    ComPtr<IDispatch> leaving = std::move(it->dispatch);
    sinks_.erase(it);
    leaving.Reset();
    return S_OK;
}

bool DispatchConnectionPoint::IsAdvised(std::uint32_t cookie) const {
    return std::any_of(sinks_.begin(), sinks_.end(), [&](const Sink &s) { return s.cookie == cookie; });
}

HRESULT DispatchConnectionPoint::Fire(DISPID member, DISPPARAMS *params) {
    // Work on a copy: a sink's call may change the list, and each sink called must stay alive
    // for the length of its call.
    const std::vector<Sink> listeners = sinks_;
    HRESULT result = S_OK;
    for (const Sink &sink : listeners) {
        if (!IsAdvised(sink.cookie)) continue;
        result = sink.dispatch->Invoke(member, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params,
                                       nullptr, nullptr, nullptr);
    }
    return result;
}

void DispatchConnectionPoint::UnadviseAll() {
    std::vector<Sink> leaving;
    leaving.swap(sinks_);
    leaving.clear();
}

} // namespace velmora::com
