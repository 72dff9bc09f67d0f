// Reading a dispatch call's arguments by the parameter types of the method they are for: each
// wire type has one reader, so that an interface's dispatch is one generic call per member.
#pragma once

#include "com/dispatch_args.h"

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace velmora::ramulo {

inline void ReadWireArg(com::DispatchArgSequence &args, com::BSTR &out) {
    args.String(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, std::int16_t &out) {
    args.Int16(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, std::int32_t &out) {
    args.Int32(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, std::uint16_t &out) {
    args.UInt16(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, std::uint32_t &out) {
    args.UInt32(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, com::BSTR *&out) {
    args.BstrArray(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, std::uint32_t *&out) {
    args.UIntPointer(out);
}
inline void ReadWireArg(com::DispatchArgSequence &args, com::VARIANT &out) {
    args.Variant(out);
}

// Reads the arguments of `method` (of any interface) from `params` in declaration order and,
// when all fit, calls it on `target`; else gives the reader's error.
template <class Target, class... Params>
com::HRESULT InvokeWithWireArgs(Target &target, com::HRESULT (Target::*method)(Params...),
                                std::uint16_t flags, com::DISPPARAMS *params, std::uint32_t *argError) {
    std::tuple<std::remove_cvref_t<Params>...> values{};
    com::DispatchArgSequence args(params, flags, sizeof...(Params), argError);
    std::apply([&](auto &...value) { (ReadWireArg(args, value), ...); }, values);
    if (com::Failed(args.Result())) return args.Result();
    return std::apply([&](auto &...value) { return (target.*method)(value...); }, values);
}

} // namespace velmora::ramulo
