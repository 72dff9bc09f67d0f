// IDispatch: late-bound calls by member number (DISPID) with the arguments in a DISPPARAMS,
// last argument first.
#pragma once

#include "com/unknown.h"
#include "com/variant.h"

#include <cstdint>

namespace velmora::com {

using DISPID = std::int32_t;
using LCID = std::uint32_t;

constexpr DISPID DISPID_UNKNOWN = -1;
// The locale that requests of this system are raised with.
constexpr LCID LOCALE_USER_DEFAULT = 1024;

enum : std::uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

struct DISPPARAMS {
    VARIANT *rgvarg;           // the arguments, last one first
    DISPID *rgdispidNamedArgs; // numbers of the named arguments (none in this system)
    std::uint32_t cArgs;
    std::uint32_t cNamedArgs;
};

struct EXCEPINFO {
    std::uint16_t wCode;
    BSTR bstrSource;
    BSTR bstrDescription;
    HRESULT scode;
};

// Type information objects are not part of this layer: objects report none
// (GetTypeInfoCount gives 0) and name their members through GetIDsOfNames.
class ITypeInfo;

class IDispatch : public IUnknown {
  public:
    static constexpr IID kIid{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x00, 0x02}};

    virtual HRESULT GetTypeInfoCount(std::uint32_t *count) = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID locale, ITypeInfo **info) = 0;
    virtual HRESULT GetIDsOfNames(const IID &reserved, OLECHAR **names, std::uint32_t count, LCID locale,
                                  DISPID *ids) = 0;
    virtual HRESULT Invoke(DISPID member, const IID &reserved, LCID locale, std::uint16_t flags,
                           DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception,
                           std::uint32_t *argError) = 0;

  protected:
    ~IDispatch() = default;
};

} // namespace velmora::com
