// The control's half of the requests: Raise<R>(arguments) builds request R's arguments by its
// signature in the protocol's table (narrow strings become new BSTRs, numbers go by value, the
// control's lists and counters by address), raises it on every advised sink, frees the BSTRs
// when the call has returned and gives back what the answer's slot then holds (nothing for a
// request without an answer). With no sink, or a sink that does not answer, the slot keeps its
// previous value and that is what comes back.
#pragma once

#include "com/connection_point.h"
#include "com/dispatch_args.h"
#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_ctrl_events.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora::ramulo {

namespace detail {

template <class Signature> struct Parameters;
template <class Result, class... Params> struct Parameters<Result(Params...)> {
    template <template <class...> class Apply> using To = Apply<Params...>;
};

// One argument in the wire form its parameter type names.
inline void PutWireArg(com::DispatchArgBuilder &out, std::type_identity<const std::string &>,
                       std::string_view text) {
    out.String(text);
}
inline void PutWireArg(com::DispatchArgBuilder &out, std::type_identity<bool>, bool value) {
    out.Int32(value ? 1 : 0);
}
inline void PutWireArg(com::DispatchArgBuilder &out, std::type_identity<std::uint16_t>, std::uint16_t value) {
    out.UInt16(value);
}
inline void PutWireArg(com::DispatchArgBuilder &out, std::type_identity<std::uint32_t>, std::uint32_t value) {
    out.UInt32(value);
}
// The add-in reads the list during the call only, through its address.
inline void PutWireArg(com::DispatchArgBuilder &out, std::type_identity<const NameList &>,
                       const NameList &list) {
    out.Address(const_cast<NameList *>(&list));
}
inline void PutWireArg(com::DispatchArgBuilder &out, std::type_identity<std::uint32_t *>,
                       std::uint32_t *counters) {
    out.Address(counters);
}

// What a raise gives back: a copy of the slot, or the list slot itself.
template <class T> T SlotValue(const T &slot) {
    return slot;
}
inline const NameList &SlotValue(const NameList &slot) {
    return slot;
}

template <class... Params> struct ArgumentWriter {
    template <class... Args> static void Write(com::DispatchArgBuilder &out, Args &&...args) {
        static_assert(sizeof...(Params) == sizeof...(Args),
                      "a request takes the arguments its table row lists");
        (PutWireArg(out, std::type_identity<Params>{}, std::forward<Args>(args)), ...);
    }
};

} // namespace detail

class RamuloRequests {
  public:
    RamuloRequests(com::DispatchConnectionPoint &events, AnswerSlots &slots)
        : events_(events), slots_(slots) {}

    // Requests raised and not yet returned (more than 1 while requests nest).
    int Outstanding() const { return outstanding_; }

    // GetEventIdList passes the control's own list (Slots().eventIdList) as the current one;
    // ParseCommentState's counters may be null (strip mode); every address must stay valid
    // during the call. OpenFileAndMoveLineTo's line 0xFFFFFFFF opens or activates the file and
    // leaves the caret where it is.
    template <RequestId R, class... Args> decltype(auto) Raise(Args &&...args) {
        com::DispatchArgBuilder wire;
        using Writer =
            typename detail::Parameters<typename Request<R>::Signature>::template To<detail::ArgumentWriter>;
        Writer::Write(wire, std::forward<Args>(args)...);
        Fire(static_cast<com::DISPID>(R), wire.Params());
        return AnswerSlot<Request<R>::kAnswer>();
    }

  private:
    template <CtrlMethodId Answer> decltype(auto) AnswerSlot() {
        if constexpr (Answer == CtrlMethodId::NoAnswer) {
            return;
        }
#define RAMULO_SLOT_OF(dispid, name, type, slot, params, args)                                               \
    else if constexpr (Answer == CtrlMethodId::name) {                                                       \
        return detail::SlotValue(slots_.slot);                                                               \
    }
        RAMULO_ANSWERS(RAMULO_SLOT_OF)
#undef RAMULO_SLOT_OF
    }

    void Fire(com::DISPID request, com::DISPPARAMS *params);

    com::DispatchConnectionPoint &events_;
    AnswerSlots &slots_;
    int outstanding_ = 0;
};

} // namespace velmora::ramulo
