/*
 * Builds the script that describes the add-in's registry keys, one chained step at a time: a call
 * names a key and how it is held (Replaced, Owned or Shared), and Value adds entries to it. The
 * identities are formatted once at the top and reused, so the ProgID keys and the class key refer
 * to each other with the same text.
 */
#include "lumbrix_registration.h"

#include <string>

#include "lumbrix/shell/lumbrix_ids.h"

namespace velmora::lumbrix {

com::RegistrationScript LumbrixRegistrationScript() {
    constexpr const char *kClassName = "Connect Class";
    const std::string clsid = com::FormatGuid(CLSID_Connect);
    const std::string libId = com::FormatGuid(LIBID_LumbrixLib);
    const std::string progId(kConnectProgId);
    const std::string anyVersion(kConnectVersionIndependentProgId);
    const std::string classKey = "CLSID\\" + clsid;
    const std::string libKey = "TypeLib\\" + libId;

    com::RegistrationScript s;
    s.Replaced(progId).Value(progId, "@", kClassName);
    s.Owned(progId + "\\CLSID").Value(progId + "\\CLSID", "@", clsid);
    s.Replaced(anyVersion).Value(anyVersion, "@", kClassName);
    s.Owned(anyVersion + "\\CLSID").Value(anyVersion + "\\CLSID", "@", clsid);
    // CurVer leads from the ProgID without a version to the current one, "Lumbrix.Connect.1".
    s.Owned(anyVersion + "\\CurVer").Value(anyVersion + "\\CurVer", "@", progId);

    // Other classes keep their keys under CLSID too, so it is marked as shared, as is TypeLib
    // below.
    s.Shared("CLSID");
    s.Replaced(classKey).Value(classKey, "@", kClassName);
    s.Owned(classKey + "\\ProgID").Value(classKey + "\\ProgID", "@", progId);
    s.Owned(classKey + "\\VersionIndependentProgID")
        .Value(classKey + "\\VersionIndependentProgID", "@", anyVersion);
    s.Owned(classKey + "\\Programmable");
    // %MODULE% goes into the script literally, since the library's path is not known here.
    // Apartment is COM's model in which an object is called on the thread of its apartment.
    s.Owned(classKey + "\\InprocServer32")
        .Value(classKey + "\\InprocServer32", "@", "%MODULE%")
        .Value(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
    s.Owned(classKey + "\\TypeLib").Value(classKey + "\\TypeLib", "@", libId);

    s.Shared("TypeLib");
    s.Replaced(libKey);
    // The levels follow COM's layout for type libraries: version, then locale (0 for neutral),
    // then platform.
    s.Owned(libKey + "\\1.0").Value(libKey + "\\1.0", "@", "Lumbrix 1.0 Type Library");
    s.Owned(libKey + "\\1.0\\FLAGS").Value(libKey + "\\1.0\\FLAGS", "@", "0");
    s.Owned(libKey + "\\1.0\\0");
    s.Owned(libKey + "\\1.0\\0\\linux").Value(libKey + "\\1.0\\0\\linux", "@", "%MODULE%");
    return s;
}

} // namespace velmora::lumbrix
