// What registering the control library writes into the class registry: its AppID, the two
// ProgIDs, the CLSID key with its server, threading model and control entries, the type
// library and the two interfaces. The control library exports the text form as its
// VelmoraRegistrationScript.
#pragma once

#include "com/registration_script.h"

namespace velmora::ramulo {

com::RegistrationScript RamuloRegistrationScript();
// The same as text; the storage lives as long as the process.
const char *RamuloRegistrationScriptText();

} // namespace velmora::ramulo
