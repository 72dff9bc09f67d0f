// What registering libLumbrix.so writes into the class registry: the two ProgIDs of the class
// "Connect", its CLSID key with the server and threading model, and its type library. The
// library exports the text form as its VelmoraRegistrationScript. (The IDE's own add-in entry,
// with "SatelliteDllPath", is written by the installation: lumbrix_addin.h.)
#pragma once

#include "com/registration_script.h"

namespace velmora::lumbrix {

com::RegistrationScript LumbrixRegistrationScript();

} // namespace velmora::lumbrix
