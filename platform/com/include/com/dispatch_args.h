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
    HRESULT Variant(std::uint32_t index, VARIANT &out) const;

  private:
    const VARIANT &At(std::uint32_t index) const;
    HRESULT Mismatch(std::uint32_t index, HRESULT hr) const;
    HRESULT Integer(std::uint32_t index, std::int64_t low, std::int64_t high, std::int64_t &out) const;

    const DISPPARAMS *params_;
    std::uint32_t *argError_;
};

// Reads a method call's arguments one after the other, in declaration order, and stops at the
// first that does not fit:
//     BSTR name; std::uint32_t line;
//     DispatchArgSequence args(params, flags, 2, argError);
//     args.String(name).UInt32(line);
//     if (Failed(args.Result())) return args.Result();
class DispatchArgSequence {
  public:
    DispatchArgSequence(const DISPPARAMS *params, std::uint16_t flags, std::uint32_t count,
                        std::uint32_t *argError)
        : reader_(params, argError), result_(reader_.CheckMethodCall(flags, count)) {}

    DispatchArgSequence &String(BSTR &out) { return Next(&DispatchArgReader::String, out); }
    DispatchArgSequence &Int16(std::int16_t &out) { return Next(&DispatchArgReader::Int16, out); }
    DispatchArgSequence &Int32(std::int32_t &out) { return Next(&DispatchArgReader::Int32, out); }
    DispatchArgSequence &UInt16(std::uint16_t &out) { return Next(&DispatchArgReader::UInt16, out); }
    DispatchArgSequence &UInt32(std::uint32_t &out) { return Next(&DispatchArgReader::UInt32, out); }
    DispatchArgSequence &Bool(bool &out) { return Next(&DispatchArgReader::Bool, out); }
    DispatchArgSequence &Address(void *&out) { return Next(&DispatchArgReader::Address, out); }
    DispatchArgSequence &BstrArray(BSTR *&out) { return Next(&DispatchArgReader::BstrArray, out); }
    DispatchArgSequence &UIntPointer(std::uint32_t *&out) {
        return Next(&DispatchArgReader::UIntPointer, out);
    }
    // The argument as it came, for parameters typed VARIANT.
    DispatchArgSequence &Variant(VARIANT &out);

    HRESULT Result() const { return result_; }

  private:
    template <class T>
    DispatchArgSequence &Next(HRESULT (DispatchArgReader::*read)(std::uint32_t, T &) const, T &out) {
        if (Succeeded(result_)) result_ = (reader_.*read)(next_, out);
        ++next_;
        return *this;
    }

    DispatchArgReader reader_;
    HRESULT result_;
    std::uint32_t next_ = 0;
};

} // namespace velmora::com
