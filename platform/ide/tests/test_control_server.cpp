// A class server for the tool window tests: "Velmora.TestControl" is a control with a dispatch
// interface, "Velmora.TestPlainObject" an object without one.

#include <atomic>
#include <cstdint>

#include "com/class_server.h"
#include "com/dispatch.h"

namespace {

using namespace velmora::com;

// The registration script below spells both class ids again as text, so a change here must be made
// there too.
constexpr CLSID kControl{0x5E1A7710, 0x1D3E, 0x4F00, {0x8B, 0x11, 0x49, 0x44, 0x45, 0x54, 0x00, 0x01}};
constexpr CLSID kPlainObject{0x5E1A7710, 0x1D3E, 0x4F00, {0x8B, 0x11, 0x49, 0x44, 0x45, 0x54, 0x00, 0x02}};

// Shared by both classes: raised in the constructor of Counted and lowered when the last reference
// goes.
std::atomic<int> liveObjects{0};

template <class Interface> class Counted : public Interface {
  public:
    Counted() { ++liveObjects; }
    std::uint32_t AddRef() override { return refs_.Add(); }
    std::uint32_t Release() override {
        // Held in a local because the object, and refs_ with it, is gone after Destroy().
        const std::uint32_t left = refs_.Drop();
        if (left == 0) {
            --liveObjects;
            Destroy();
        }
        return left;
    }

  protected:
    // Left to the final classes, so that "delete this" runs on the complete type.
    virtual void Destroy() = 0;

  private:
    RefCount refs_;
};

class PlainObject final : public Counted<IUnknown> {
  public:
    HRESULT QueryInterface(const IID &iid, void **object) override {
        // Asking for IDispatch fails here, which is what sets this class apart from Control.
        if (!(iid == IUnknown::kIid)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // This reference belongs to the caller, who must release it.
        AddRef();
        *object = static_cast<IUnknown *>(this);
        return S_OK;
    }

  private:
    void Destroy() override { delete this; }
};

class Control final : public Counted<IDispatch> {
  public:
    HRESULT QueryInterface(const IID &iid, void **object) override {
        // One pointer can answer both ids, because IDispatch derives from IUnknown.
        if (!(iid == IUnknown::kIid) && !(iid == IDispatch::kIid)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IDispatch *>(this);
        return S_OK;
    }
    // A count of zero tells callers there is no type information, in agreement with GetTypeInfo
    // refusing.
    HRESULT GetTypeInfoCount(std::uint32_t *count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID &, OLECHAR **, std::uint32_t, LCID, DISPID *) override {
        // No name is known, so callers get no id to pass to Invoke, which in turn knows no member.
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, const IID &, LCID, std::uint16_t, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                   std::uint32_t *) override {
        return DISP_E_MEMBERNOTFOUND;
    }

  private:
    void Destroy() override { delete this; }
};

} // namespace

// Tab-separated lines that tie each program name to its class id and each class id to this module.
VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    return "shared\tCLSID\n"
           "replace\tCLSID\\{5E1A7710-1D3E-4F00-8B11-494445540001}\n"
           "own\tCLSID\\{5E1A7710-1D3E-4F00-8B11-494445540001}\\InprocServer32\n"
           "value\tCLSID\\{5E1A7710-1D3E-4F00-8B11-494445540001}\\InprocServer32\t@\t%MODULE%\n"
           "replace\tCLSID\\{5E1A7710-1D3E-4F00-8B11-494445540002}\n"
           "own\tCLSID\\{5E1A7710-1D3E-4F00-8B11-494445540002}\\InprocServer32\n"
           "value\tCLSID\\{5E1A7710-1D3E-4F00-8B11-494445540002}\\InprocServer32\t@\t%MODULE%\n"
           "replace\tVelmora.TestControl\n"
           "own\tVelmora.TestControl\\CLSID\n"
           "value\tVelmora.TestControl\\CLSID\t@\t{5E1A7710-1D3E-4F00-8B11-494445540001}\n"
           "replace\tVelmora.TestPlainObject\n"
           "own\tVelmora.TestPlainObject\\CLSID\n"
           "value\tVelmora.TestPlainObject\\CLSID\t@\t{5E1A7710-1D3E-4F00-8B11-494445540002}\n";
}

VELMORA_CLASS_SERVER_EXPORT HRESULT VelmoraCreateInstance(const CLSID *clsid, const IID *iid, void **object) {
    IUnknown *created = nullptr;
    if (*clsid == kControl) {
        created = new Control;
    } else if (*clsid == kPlainObject) {
        created = new PlainObject;
    } else {
        *object = nullptr;
        // The result is cleared first, so a caller never finds a stale pointer after a failure.
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    const HRESULT hr = created->QueryInterface(*iid, object);
    // Gives up the reference held since creation. After a successful query only the caller's
    // remains; after a refused one this was the last, and the object is destroyed.
    created->Release();
    return hr;
}

// How many objects of this server are alive, for the tests' reference checks.
VELMORA_CLASS_SERVER_EXPORT int VelmoraTestLiveObjects() {
    return liveObjects.load();
}
