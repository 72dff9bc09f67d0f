// _IRamuloCtrlEvents: the control's outgoing interface, its requests (RAMULO_REQUESTS). It is a
// dispatch interface: the control raises each request as a dispatch call by its DISPID on every
// advised sink, with its arguments in the wire forms that request_table.h lists; a sink gives
// IDispatch for this interface's IID and carries the calls out in Invoke.
//
// Request<R> describes one request for the code that raises or carries it out: its name, its
// signature on narrow strings (the worker's) and the answer that carries its result back.
#pragma once

#include "com/dispatch.h"
#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_ctrl.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "ramulo/protocol/request_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ramulo {

using com::HRESULT;
using com::VARIANT;

enum class RequestId : com::DISPID {
#define RAMULO_REQUEST_ID(dispid, name, result, params, answer) name = dispid,
    RAMULO_REQUESTS(RAMULO_REQUEST_ID)
#undef RAMULO_REQUEST_ID
};

constexpr int kRequestCount = 0
#define RAMULO_COUNT(dispid, ...) +1
    RAMULO_REQUESTS(RAMULO_COUNT)
#undef RAMULO_COUNT
    ;

class _IRamuloCtrlEvents : public com::IDispatch {
  public:
    static constexpr com::IID kIid = DIID__IRamuloCtrlEvents;

  protected:
    ~_IRamuloCtrlEvents() = default;
};

template <RequestId R> struct Request;
#define RAMULO_REQUEST_TRAITS(dispid, name, result, params, answer)                                          \
    template <> struct Request<RequestId::name> {                                                            \
        static constexpr std::string_view kName = #name;                                                     \
        using Signature = result params;                                                                     \
        static constexpr CtrlMethodId kAnswer = CtrlMethodId::answer;                                        \
    };
RAMULO_REQUESTS(RAMULO_REQUEST_TRAITS)
#undef RAMULO_REQUEST_TRAITS

} // namespace velmora::ramulo
