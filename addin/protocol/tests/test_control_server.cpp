// A control library for the host protocol's end-to-end test: it registers as the tree
// control and serves a control whose notifications raise requests, as the real control's do.
// OnDocumentSaved(path) asks GetProjectDir(path) and writes "dir=<answer>" to the output pane,
// so the whole round trip shows in the add-in's worker.
#include "com/class_server.h"
#include "ramulo/protocol/ramulo_ctrl_object.h"
#include "ramulo/protocol/ramulo_registration.h"

namespace {

using namespace velmora;

class EchoControl final : public velmora::ramulo::RamuloCtrlObject {
  public:
    com::HRESULT OnDocumentSaved(com::BSTR sFullName) override {
        const std::string dir =
            Requests().Raise<velmora::ramulo::RequestId::GetProjectDir>(com::Utf8FromBstr(sFullName));
        Requests().Raise<velmora::ramulo::RequestId::OutPutStringToPane>("dir=" + dir);
        return com::S_OK;
    }
    com::HRESULT OnProjectUpdated(std::int32_t) override { return com::S_OK; }
    com::HRESULT OnItemAdded(com::BSTR) override { return com::S_OK; }
    com::HRESULT OnItemRemoved(com::BSTR) override { return com::S_OK; }
    com::HRESULT OnDebuggerModeChanged() override { return com::S_OK; }

  private:
    ~EchoControl() override = default;
};

} // namespace

VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    return velmora::ramulo::RamuloRegistrationScriptText();
}

VELMORA_CLASS_SERVER_EXPORT com::HRESULT VelmoraCreateInstance(const com::CLSID *clsid, const com::IID *iid,
                                                               void **object) {
    if (clsid == nullptr || iid == nullptr || object == nullptr) return com::E_POINTER;
    *object = nullptr;
    if (!(*clsid == velmora::ramulo::CLSID_RamuloCtrl)) return com::CLASS_E_CLASSNOTAVAILABLE;
    auto *control = new EchoControl;
    const com::HRESULT hr =
        static_cast<velmora::ramulo::IRamuloCtrl *>(control)->QueryInterface(*iid, object);
    control->Release();
    return hr;
}
