// Late-bound calls of IRamuloCtrl: each DISPID's arguments read by its method's parameter
// types and handed to the method.
#include "ramulo/protocol/ramulo_ctrl.h"
#include "wire_args.h"

namespace velmora::ramulo {

// The result is only initialised to empty: what a method has to say goes back through its HRESULT,
// and argError is left to the argument reader.
HRESULT InvokeRamuloCtrl(IRamuloCtrl &ctrl, com::DISPID member, std::uint16_t flags, com::DISPPARAMS *params,
                         com::VARIANT *result, std::uint32_t *argError) {
    if (result != nullptr) com::VariantInit(result);
    switch (static_cast<CtrlMethodId>(member)) {
// The macro parameter is spelt params_ with an underscore on purpose. Named params, it would
// replace the function's own params in the body with the row's parameter list.
#define RAMULO_ANSWER_CASE(dispid, name, type, slot, params_, args)                                          \
    case CtrlMethodId::name:                                                                                 \
        return InvokeWithWireArgs(ctrl, &IRamuloCtrl::name, flags, params, argError);
        RAMULO_ANSWERS(RAMULO_ANSWER_CASE)
#undef RAMULO_ANSWER_CASE
#define RAMULO_NOTIFICATION_CASE(dispid, name, params_)                                                      \
    case CtrlMethodId::name:                                                                                 \
        return InvokeWithWireArgs(ctrl, &IRamuloCtrl::name, flags, params, argError);
        RAMULO_NOTIFICATIONS(RAMULO_NOTIFICATION_CASE)
#undef RAMULO_NOTIFICATION_CASE
    default:
        // Reached by any DISPID outside the two lists, including 0 and negative ones.
        return com::DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace velmora::ramulo
