// Both ends of a dispatch call's argument list.
//
// DispatchArgBuilder collects arguments in declaration order, owns the BSTRs it makes, and hands
// out a DISPPARAMS with the arguments last-first, as Invoke expects them.
//
// DispatchArgReader reads a received DISPPARAMS by declaration index. Integer parameters accept
// any integer form whose value fits; strings want VT_BSTR; addresses want the address-carrying
// form (VT_VARIANT) or VT_EMPTY for none. A failure names the offending argument in *argError
// (counted last-first, as the caller laid them out).
#pragma once

#include "com/dispatch.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::com {

class DispatchArgBuilder {
public:
    DispatchArgBuilder() = default;
    DispatchArgBuilder(const DispatchArgBuilder &) = delete;
    DispatchArgBuilder &operator=(const DispatchArgBuilder &) = delete;
    ~DispatchArgBuilder();

    DispatchArgBuilder &String(std::string_view utf8);
    DispatchArgBuilder &Int16(std::int16_t value);
    DispatchArgBuilder &Int32(std::int32_t value);
    DispatchArgBuilder &UInt16(std::uint16_t value);
    DispatchArgBuilder &UInt32(std::uint32_t value);
    DispatchArgBuilder &Address(void *address);
    DispatchArgBuilder &Variant(VARIANT value); // takes ownership

    // Valid until the builder changes or goes.
    DISPPARAMS *Params();

private:
    std::vector<VARIANT> lastFirst_;
    DISPPARAMS params_{};
};

class DispatchArgReader {
public:
    explicit DispatchArgReader(const DISPPARAMS *params, std::uint32_t *argError)
        : params_(params), argError_(argError) {}

    // The call must be a method call with exactly `count` positional arguments.
    HRESULT CheckMethodCall(std::uint16_t flags, std::uint32_t count) const;

    HRESULT String(std::uint32_t index, BSTR &out) const;
    HRESULT Int16(std::uint32_t index, std::int16_t &out) const;
    HRESULT Int32(std::uint32_t index, std::int32_t &out) const;
    HRESULT UInt16(std::uint32_t index, std::uint16_t &out) const;
    HRESULT UInt32(std::uint32_t index, std::uint32_t &out) const;
    HRESULT Bool(std::uint32_t index, bool &out) const;
    HRESULT Address(std::uint32_t index, void *&out) const;
    HRESULT BstrArray(std::uint32_t index, BSTR *&out) const;
    HRESULT UIntPointer(std::uint32_t index, std::uint32_t *&out) const;

private:
    const VARIANT &At(std::uint32_t index) const;
    HRESULT Mismatch(std::uint32_t index, HRESULT hr) const;
    HRESULT Integer(std::uint32_t index, std::int64_t low, std::int64_t high, std::int64_t &out) const;

    const DISPPARAMS *params_;
    std::uint32_t *argError_;
};

} // namespace velmora::com
