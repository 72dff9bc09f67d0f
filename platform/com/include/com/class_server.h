// The entry points of a library that serves classes (an in-process server). The class
// registry finds a library through the registry's InprocServer32 path and calls these by name:
//
//   VelmoraRegistrationScript: the library's registration script (registration_script.h);
//     the text stays valid while the library is loaded.
//   VelmoraCreateInstance: creates an object of class `clsid` and returns its interface `iid`
//     with one reference in *object; CLASS_E_CLASSNOTAVAILABLE for a class it does not serve.
//
// A server library defines both with VELMORA_CLASS_SERVER_EXPORT.
#pragma once

#include "com/guid.h"
#include "com/hresult.h"

#define VELMORA_CLASS_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace velmora::com {

using RegistrationScriptEntry = const char *(*)();
using CreateInstanceEntry = HRESULT (*)(const CLSID *clsid, const IID *iid, void **object);

constexpr const char *kRegistrationScriptSymbol = "VelmoraRegistrationScript";
constexpr const char *kCreateInstanceSymbol = "VelmoraCreateInstance";

} // namespace velmora::com
