// The member names of the two interfaces, by DISPID, for GetIDsOfNames and for messages.
#pragma once

#include "com/dispatch.h"

#include <optional>
#include <string_view>

namespace velmora::ramulo {

// "SetSlnName" for 1 and so on; empty for a DISPID the interface lacks.
std::string_view CtrlMethodName(com::DISPID id);
std::string_view RequestName(com::DISPID id);

// The DISPID of a name, compared without regard to case, as late-bound callers spell it.
std::optional<com::DISPID> CtrlMethodIdOf(std::string_view name);
std::optional<com::DISPID> RequestIdOf(std::string_view name);

// GetIDsOfNames over one of the tables: the first name is the member; argument names are not
// known (DISP_E_UNKNOWNNAME, their ids DISPID_UNKNOWN).
com::HRESULT LookUpNames(std::optional<com::DISPID> (*lookUp)(std::string_view), com::OLECHAR **names,
                         std::uint32_t count, com::DISPID *ids);

} // namespace velmora::ramulo
