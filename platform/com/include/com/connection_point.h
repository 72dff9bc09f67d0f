// Connection points: how an object calls the outgoing (event) interface of whoever listens.
//
// A listener finds the object's connection point for the outgoing interface through
// IConnectionPointContainer and advises its sink there, receiving a cookie; it unadvises with
// that cookie. The outgoing interfaces of this layer are dispatch interfaces: DispatchConnectionPoint
// raises an event by calling Invoke on each advised sink, in the order of advice.
#pragma once

#include "com/dispatch.h"

#include <cstdint>
#include <vector>

namespace velmora::com {

class IConnectionPointContainer;

class IConnectionPoint : public IUnknown {
  public:
    static constexpr IID kIid{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x00, 0x03}};

    virtual HRESULT GetConnectionInterface(IID *iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer **container) = 0;
    virtual HRESULT Advise(IUnknown *sink, std::uint32_t *cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

  protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
  public:
    static constexpr IID kIid{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x00, 0x04}};

    virtual HRESULT FindConnectionPoint(const IID &iid, IConnectionPoint **point) = 0;

  protected:
    ~IConnectionPointContainer() = default;
};

// A connection point that lives inside its container object and shares its lifetime: AddRef and
// Release go to the container.
class DispatchConnectionPoint final : public IConnectionPoint {
  public:
    DispatchConnectionPoint(IConnectionPointContainer &container, const IID &outgoing)
        : container_(container), outgoing_(outgoing) {}
    DispatchConnectionPoint(const DispatchConnectionPoint &) = delete;
    DispatchConnectionPoint &operator=(const DispatchConnectionPoint &) = delete;
    ~DispatchConnectionPoint() = default;

    HRESULT QueryInterface(const IID &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT GetConnectionInterface(IID *iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer **container) override;
    // The sink must give the outgoing interface; cookies start at 1 and are never reused.
    HRESULT Advise(IUnknown *sink, std::uint32_t *cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    // Calls Invoke(member, DISPATCH_METHOD, LOCALE_USER_DEFAULT) on every sink in the order of
    // advice and returns the last sink's result (S_OK when none listens). Sinks may advise and
    // unadvise during the call: a sink unadvised meanwhile is not called any more, one advised
    // meanwhile is first called by the next event.
    HRESULT Fire(DISPID member, DISPPARAMS *params);

    std::size_t SinkCount() const { return sinks_.size(); }
    // Releases every sink (the container is going away).
    void UnadviseAll();

  private:
    struct Sink {
        std::uint32_t cookie;
        ComPtr<IDispatch> dispatch;
    };
    bool IsAdvised(std::uint32_t cookie) const;

    IConnectionPointContainer &container_;
    IID outgoing_;
    std::vector<Sink> sinks_;
    std::uint32_t nextCookie_ = 1;
};

} // namespace velmora::com
