// The stand-in tree control: registered exactly as the real control (its registration script)
// and created for the tool window by the ProgID "Ramulo.RamuloCtrl".
#include <string>

#include "com/bstr.h"
#include "com/class_server.h"
#include "ramulo/protocol/ramulo_registration.h"
#include "test_control.h"

namespace velmora::lumbrix::testing {
namespace {

// Stands in for the tree control by turning the notifications it overrides into lines of text,
// kept in arrival order. VelmoraCreateInstance makes the object for a caller that asks by class
// ID, and a test then reaches the recorded lines by querying it for ITestControl. Both base
// classes share the one reference count kept by RamuloCtrlObject.
class TestControl final : public velmora::ramulo::RamuloCtrlObject, public ITestControl {
  public:
    com::HRESULT QueryInterface(const com::IID &iid, void **object) override {
        // ITestControl is a second base with an IUnknown of its own, so the cast must hand out
        // that part's address. A null object goes on to the base with every other request.
        if (object && iid == ITestControl::kIid) {
            *object = static_cast<ITestControl *>(this);
            RamuloCtrlObject::AddRef();
            return com::S_OK;
        }
        return RamuloCtrlObject::QueryInterface(iid, object);
    }
    std::uint32_t AddRef() override { return RamuloCtrlObject::AddRef(); }
    std::uint32_t Release() override { return RamuloCtrlObject::Release(); }

    com::HRESULT OnDocumentSaved(com::BSTR name) override {
        return Record("OnDocumentSaved(" + com::Utf8FromBstr(name) + ")");
    }
    com::HRESULT OnProjectUpdated(std::int32_t isOpened) override {
        return Record("OnProjectUpdated(" + std::to_string(isOpened) + ")");
    }
    com::HRESULT OnItemAdded(com::BSTR name) override {
        return Record("OnItemAdded(" + com::Utf8FromBstr(name) + ")");
    }
    com::HRESULT OnItemRemoved(com::BSTR name) override {
        return Record("OnItemRemoved(" + com::Utf8FromBstr(name) + ")");
    }
    com::HRESULT OnDebuggerModeChanged() override { return Record("OnDebuggerModeChanged()"); }

    std::vector<std::string> &Notifications() override { return notifications_; }
    velmora::ramulo::RamuloCtrlObject &Control() override { return *this; }

  private:
    ~TestControl() override = default;
    // Answers S_OK whatever the line says, so a notification recorded here never looks failed to
    // its sender.
    com::HRESULT Record(std::string line) {
        notifications_.push_back(std::move(line));
        return com::S_OK;
    }
    std::vector<std::string> notifications_;
};

} // namespace
} // namespace velmora::lumbrix::testing

VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    return velmora::ramulo::RamuloRegistrationScriptText();
}

VELMORA_CLASS_SERVER_EXPORT velmora::com::HRESULT
VelmoraCreateInstance(const velmora::com::CLSID *clsid, const velmora::com::IID *iid, void **object) {
    using namespace velmora;
    if (!clsid || !iid || !object) return com::E_POINTER;
    *object = nullptr;
    if (*clsid != velmora::ramulo::CLSID_RamuloCtrl) return com::CLASS_E_CLASSNOTAVAILABLE;
    // On success QueryInterface adds the caller's reference and Release drops the creator's,
    // leaving the count at one. On failure that Release is the last and ends the object.
    auto *control = new lumbrix::testing::TestControl(); // one reference
    const com::HRESULT hr = control->RamuloCtrlObject::QueryInterface(*iid, object);
    control->RamuloCtrlObject::Release();
    return hr;
}
