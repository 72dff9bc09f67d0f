// libLumbrix.so as a class server: the registration script and the factory of "Connect" that
// the class registry calls, and the entry through which the host gives the add-in its windows.
#include <string>

#include "com/class_server.h"
#include "lumbrix/settings/settings.h"
#include "lumbrix/shell/connect.h"
#include "lumbrix/shell/lumbrix_ids.h"
#include "lumbrix/shell/shell_ui.h"
#include "lumbrix_registration.h"

namespace {

// The settings are read when the library is loaded and kept for the process.
[[maybe_unused]] const bool g_settingsRead = (velmora::lumbrix::ProcessSettings::Instance(), true);

} // namespace

VELMORA_CLASS_SERVER_EXPORT const char *VelmoraRegistrationScript() {
    static const std::string text = velmora::lumbrix::LumbrixRegistrationScript().Format();
    return text.c_str();
}

VELMORA_CLASS_SERVER_EXPORT velmora::com::HRESULT
VelmoraCreateInstance(const velmora::com::CLSID *clsid, const velmora::com::IID *iid, void **object) {
    using namespace velmora;
    if (!clsid || !iid || !object) return com::E_POINTER;
    *object = nullptr;
    if (*clsid != lumbrix::CLSID_Connect) return com::CLASS_E_CLASSNOTAVAILABLE;
    return lumbrix::Connect::Create()->QueryInterface(*iid, object);
}

// The host's add-in windows (message boxes, dialogs, help, about box), set before connecting.
VELMORA_CLASS_SERVER_EXPORT void LumbrixSetShellUi(velmora::lumbrix::ShellUi *ui) {
    velmora::lumbrix::SetShellUi(ui);
}
