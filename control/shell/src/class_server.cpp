// libRamulo.so as a class server: the control's registration script and the factory of
// "Ramulo.RamuloCtrl" that the class registry calls.
#include "com/class_server.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "ramulo/protocol/ramulo_registration.h"
#include "ramulo/shell/control_settings.h"
#include "ramulo/shell/ramulo_control.h"

namespace {

// The settings are read when the library is loaded.
[[maybe_unused]] const bool g_settingsRead = (velmora::ramulo::shell::ControlSettings::AtLoad(), true);

} // namespace

VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    return velmora::ramulo::RamuloRegistrationScriptText();
}

VELMORA_CLASS_SERVER_EXPORT velmora::com::HRESULT
VelmoraCreateInstance(const velmora::com::CLSID *clsid, const velmora::com::IID *iid, void **object) {
    using namespace velmora;
    if (!clsid || !iid || !object) return com::E_POINTER;
    *object = nullptr;
    if (*clsid != velmora::ramulo::CLSID_RamuloCtrl) return com::CLASS_E_CLASSNOTAVAILABLE;
    ::velmora::ramulo::shell::RamuloControl *control = ::velmora::ramulo::shell::RamuloControl::Create();
    const com::HRESULT hr = control->QueryInterface(*iid, object);
    control->Release();
    return hr;
}
