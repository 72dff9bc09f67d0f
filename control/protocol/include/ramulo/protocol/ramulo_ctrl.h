// IRamuloCtrl: the tree control's interface, called by the add-in. It is dual: its methods
// (the rows of RAMULO_ANSWERS, then of RAMULO_NOTIFICATIONS) follow IUnknown's and IDispatch's
// seven in the vtable, in DISPID order, and Invoke reaches the same methods by DISPID. The
// answers carry the add-in's results of the control's requests back; the notifications tell
// the control what changed in the IDE. Every method returns S_OK.
#pragma once

#include "com/dispatch.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "ramulo/protocol/request_table.h"

#include <cstddef>
#include <cstdint>

namespace velmora::ramulo {

using com::BSTR;
using com::HRESULT;

// NoAnswer (0) is no member: it marks the requests that get no answer.
enum class CtrlMethodId : com::DISPID {
    NoAnswer = 0,
#define RAMULO_ANSWER_ID(dispid, name, type, slot, params, args) name = dispid,
    RAMULO_ANSWERS(RAMULO_ANSWER_ID)
#undef RAMULO_ANSWER_ID
#define RAMULO_NOTIFICATION_ID(dispid, name, params) name = dispid,
        RAMULO_NOTIFICATIONS(RAMULO_NOTIFICATION_ID)
#undef RAMULO_NOTIFICATION_ID
};

class IRamuloCtrl : public com::IDispatch {
  public:
    static constexpr com::IID kIid = IID_IRamuloCtrl;

#define RAMULO_ANSWER_METHOD(dispid, name, type, slot, params, args) virtual HRESULT name params = 0;
    RAMULO_ANSWERS(RAMULO_ANSWER_METHOD)
#undef RAMULO_ANSWER_METHOD
#define RAMULO_NOTIFICATION_METHOD(dispid, name, params) virtual HRESULT name params = 0;
    RAMULO_NOTIFICATIONS(RAMULO_NOTIFICATION_METHOD)
#undef RAMULO_NOTIFICATION_METHOD

  protected:
    ~IRamuloCtrl() = default;
};

// The number of members, and the method of each answer by its id.
constexpr int kCtrlMethodCount = 0
#define RAMULO_COUNT(dispid, ...) +1
    RAMULO_ANSWERS(RAMULO_COUNT) RAMULO_NOTIFICATIONS(RAMULO_COUNT)
#undef RAMULO_COUNT
    ;

template <CtrlMethodId Answer> struct AnswerMethod {
    static constexpr std::nullptr_t value = nullptr; // NoAnswer
};
#define RAMULO_ANSWER_POINTER(dispid, name, type, slot, params, args)                                        \
    template <> struct AnswerMethod<CtrlMethodId::name> { static constexpr auto value = &IRamuloCtrl::name; };
RAMULO_ANSWERS(RAMULO_ANSWER_POINTER)
#undef RAMULO_ANSWER_POINTER

// Carries out a dispatch call on `ctrl`: the member by DISPID, its arguments read from
// `params` (last first). What Invoke of a control object does.
HRESULT InvokeRamuloCtrl(IRamuloCtrl &ctrl, com::DISPID member, std::uint16_t flags, com::DISPPARAMS *params,
                         com::VARIANT *result, std::uint32_t *argError);

} // namespace velmora::ramulo
