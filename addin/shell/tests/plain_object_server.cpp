// A class served under the control's ProgID whose objects have no dispatch interface: the IDE
// then makes a tool window without a control.
#include "com/class_server.h"
#include "com/unknown.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "ramulo/protocol/ramulo_registration.h"

namespace {

// Lives on its reference count alone: it starts with the creator's reference and deletes itself
// when the last one is dropped.
class PlainObject final : public velmora::com::IUnknown {
  public:
    velmora::com::HRESULT QueryInterface(const velmora::com::IID &iid, void **object) override {
        if (!object) return velmora::com::E_POINTER;
        *object = nullptr;
        // Every interface but IUnknown is refused, with the caller's pointer already set to null;
        // this is what leaves the tool window without a control.
        if (iid != velmora::com::IUnknown::kIid) return velmora::com::E_NOINTERFACE;
        *object = this;
        AddRef();
        return velmora::com::S_OK;
    }
    std::uint32_t AddRef() override { return refs_.Add(); }
    std::uint32_t Release() override {
        // The count is kept in a local because the object, and refs_ with it, may be gone by the
        // return.
        const std::uint32_t left = refs_.Drop();
        if (left == 0) delete this;
        return left;
    }

  private:
    // Private, so that outside code cannot delete the object or put one on the stack.
    ~PlainObject() = default;
    velmora::com::RefCount refs_;
};

} // namespace

// Hands out the real control's registration script, which ties that control's ProgID to this
// library.
VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    return velmora::ramulo::RamuloRegistrationScriptText();
}

VELMORA_CLASS_SERVER_EXPORT velmora::com::HRESULT
VelmoraCreateInstance(const velmora::com::CLSID *clsid, const velmora::com::IID *iid, void **object) {
    using namespace velmora;
    if (!clsid || !iid || !object) return com::E_POINTER;
    *object = nullptr;
    if (*clsid != velmora::ramulo::CLSID_RamuloCtrl) return com::CLASS_E_CLASSNOTAVAILABLE;
    auto *plain = new PlainObject();
    const com::HRESULT hr = plain->QueryInterface(*iid, object);
    // Gives up the creator's reference. After a successful query the count goes from 2 to 1, held
    // by the caller; after a refusal it goes from 1 to 0 and the object is freed.
    plain->Release();
    return hr;
}
