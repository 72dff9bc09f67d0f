// The control library's registration script. The AppID key keeps the module name "Ramulo.DLL" as
// the control's registration has always spelt it.
#include "ramulo/protocol/ramulo_registration.h"

#include "ramulo/protocol/ramulo_ids.h"

#include <string>

namespace velmora::ramulo {

namespace {

// The control's status bits as containers read them from "MiscStatus\1".
constexpr const char *kMiscStatus = "131473";
constexpr const char *kToolboxBitmap = "%MODULE%, 103";
constexpr const char *kClassName = "RamuloCtrl Class";
constexpr const char *kTypeLibName = "Ramulo 1.0 Type Library";
constexpr const char *kModuleName = "Ramulo.DLL";

} // namespace

// Builds the entries from the outer keys inwards, and the GUID strings and ProgIDs are formatted
// once so that all cross-references agree. %MODULE% is written literally; no path is resolved
// here.
com::RegistrationScript RamuloRegistrationScript() {
    const std::string appId = com::FormatGuid(APPID_Ramulo);
    const std::string clsid = com::FormatGuid(CLSID_RamuloCtrl);
    const std::string libId = com::FormatGuid(LIBID_RamuloLib);
    const std::string progId = kRamuloProgId;
    const std::string anyVersion = kRamuloVersionIndependentProgId;
    const std::string classKey = "CLSID\\" + clsid;
    const std::string libKey = "TypeLib\\" + libId;

    com::RegistrationScript s;
    s.Shared("AppID");
    s.Replaced("AppID\\" + appId).Value("AppID\\" + appId, "@", "Ramulo");
    // COM finds an in-process module's AppID by file name, so this second key leads from the
    // module name to the GUID key above.
    s.Replaced(std::string("AppID\\") + kModuleName)
        .Value(std::string("AppID\\") + kModuleName, "AppID", appId);

    // The two ProgIDs both lead to the CLSID, and CurVer leads from the version-independent one to
    // the versioned one. The class key below points back to both, so a change to either name has
    // to reach both places.
    s.Replaced(progId).Value(progId, "@", kClassName);
    s.Owned(progId + "\\CLSID").Value(progId + "\\CLSID", "@", clsid);
    s.Replaced(anyVersion).Value(anyVersion, "@", kClassName);
    s.Owned(anyVersion + "\\CLSID").Value(anyVersion + "\\CLSID", "@", clsid);
    s.Owned(anyVersion + "\\CurVer").Value(anyVersion + "\\CurVer", "@", progId);

    s.Shared("CLSID");
    s.Replaced(classKey).Value(classKey, "@", kClassName).Value(classKey, "AppID", appId);
    s.Owned(classKey + "\\ProgID").Value(classKey + "\\ProgID", "@", progId);
    s.Owned(classKey + "\\VersionIndependentProgID")
        .Value(classKey + "\\VersionIndependentProgID", "@", anyVersion);
    s.Owned(classKey + "\\Programmable");
    // Apartment makes COM create the object in a single-threaded apartment, so calls through COM
    // reach it on that apartment's thread.
    s.Owned(classKey + "\\InprocServer32")
        .Value(classKey + "\\InprocServer32", "@", "%MODULE%")
        .Value(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
    s.Owned(classKey + "\\Control");
    s.Owned(classKey + "\\ToolboxBitmap32").Value(classKey + "\\ToolboxBitmap32", "@", kToolboxBitmap);
    // The value here is the default for all drawing aspects; the subkey 1 replaces it for the
    // content aspect.
    s.Owned(classKey + "\\MiscStatus").Value(classKey + "\\MiscStatus", "@", "0");
    s.Owned(classKey + "\\MiscStatus\\1").Value(classKey + "\\MiscStatus\\1", "@", kMiscStatus);
    s.Owned(classKey + "\\TypeLib").Value(classKey + "\\TypeLib", "@", libId);
    s.Owned(classKey + "\\Version").Value(classKey + "\\Version", "@", "1.0");

    s.Shared("TypeLib");
    // The library key has no value of its own: the name sits under the version key, and the path
    // follows under the locale (0 is neutral) and the platform.
    s.Replaced(libKey);
    s.Owned(libKey + "\\1.0").Value(libKey + "\\1.0", "@", kTypeLibName);
    s.Owned(libKey + "\\1.0\\FLAGS").Value(libKey + "\\1.0\\FLAGS", "@", "0");
    s.Owned(libKey + "\\1.0\\0");
    s.Owned(libKey + "\\1.0\\0\\linux").Value(libKey + "\\1.0\\0\\linux", "@", "%MODULE%");

    s.Shared("Interface");
    // std::pair deduction decays both names to const char *, so the two elements have one type
    // although the literals differ in length.
    for (const auto &[iid, name] : {std::pair{IID_IRamuloCtrl, "IRamuloCtrl"},
                                    std::pair{DIID__IRamuloCtrlEvents, "_IRamuloCtrlEvents"}}) {
        const std::string key = "Interface\\" + com::FormatGuid(iid);
        s.Replaced(key).Value(key, "@", name);
        // The version must match the 1.0 key written under the type library, since this is how the
        // interface's library is looked up.
        s.Owned(key + "\\TypeLib")
            .Value(key + "\\TypeLib", "@", libId)
            .Value(key + "\\TypeLib", "Version", "1.0");
    }
    return s;
}

// The text is built on the first call and kept in a static, so later calls return the same pointer
// and the caller must not free it.
const char *RamuloRegistrationScriptText() {
    static const std::string text = RamuloRegistrationScript().Format();
    return text.c_str();
}

} // namespace velmora::ramulo
