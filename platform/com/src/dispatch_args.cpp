// Building a call's arguments and reading them back by declaration index.
//
// - An integer parameter takes any integer form whose value fits (DISP_E_OVERFLOW otherwise), and a
//   32-bit unsigned one also a signed 32-bit value (-1 is 0xFFFFFFFF); a string wants VT_BSTR; an
//   address wants the address-carrying form, VT_EMPTY or VT_NULL meaning none; anything else is
//   DISP_E_TYPEMISMATCH. A refused argument is named in argError, counted last-first as the caller
//   laid the arguments out. Named arguments are refused (DISP_E_NONAMEDARGS).
#include "com/dispatch_args.h"

#include <limits>

namespace velmora::com {

// The builder owns its arguments: VariantClear releases what each one holds, such as the strings
// made by String. A DISPPARAMS taken from Params is therefore good only while the builder lives.
DispatchArgBuilder::~DispatchArgBuilder() {
    for (VARIANT &v : lastFirst_)
        VariantClear(&v);
}

// Takes over the value, which the destructor will clear, so the caller must not clear it as well.
// Inserting at the front turns the order of the calls into the last-first order of DISPPARAMS:
// Int16(1).Int32(2) leaves 2 at position 0 and 1 at position 1.
DispatchArgBuilder &DispatchArgBuilder::Variant(VARIANT value) {
    lastFirst_.insert(lastFirst_.begin(), value);
    return *this;
}

// The new BSTR passes straight into the list, so it is freed by the destructor and not here.
DispatchArgBuilder &DispatchArgBuilder::String(std::string_view utf8) {
    return Variant(VariantFromBstr(BstrFromUtf8(utf8)));
}
DispatchArgBuilder &DispatchArgBuilder::Int16(std::int16_t value) {
    return Variant(VariantFromInt16(value));
}
DispatchArgBuilder &DispatchArgBuilder::Int32(std::int32_t value) {
    return Variant(VariantFromInt32(value));
}
DispatchArgBuilder &DispatchArgBuilder::UInt16(std::uint16_t value) {
    return Variant(VariantFromUInt16(value));
}
DispatchArgBuilder &DispatchArgBuilder::UInt32(std::uint32_t value) {
    return Variant(VariantFromUInt32(value));
}
DispatchArgBuilder &DispatchArgBuilder::Address(void *address) {
    return Variant(VariantFromAddress(address));
}

// The result points into this builder's own list and params_. Adding another argument can move the
// list's storage, so call this after the last argument, and again if more are added.
DISPPARAMS *DispatchArgBuilder::Params() {
    params_.rgvarg = lastFirst_.empty() ? nullptr : lastFirst_.data();
    params_.rgdispidNamedArgs = nullptr;
    params_.cArgs = static_cast<std::uint32_t>(lastFirst_.size());
    params_.cNamedArgs = 0;
    return &params_;
}

// Has to succeed before any argument is read, since At checks neither params_ nor the index. Named
// arguments are refused before the count is compared, so a call with both faults reports
// DISP_E_NONAMEDARGS.
HRESULT DispatchArgReader::CheckMethodCall(std::uint16_t flags, std::uint32_t count) const {
    if ((flags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
    // Null params count as no arguments, which is fine for a member that takes none. For any other
    // count the comparison below returns before params_->rgvarg is touched.
    const std::uint32_t given = params_ == nullptr ? 0 : params_->cArgs;
    if (params_ != nullptr && params_->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (given != count) return DISP_E_BADPARAMCOUNT;
    if (count > 0 && params_->rgvarg == nullptr) return E_INVALIDARG;
    return S_OK;
}

// Turns a declaration index into a position in the last-first array: of three arguments, index 0
// is rgvarg[2] and index 2 is rgvarg[0]. An index of cArgs or more would wrap around, as the
// arithmetic is unsigned.
const VARIANT &DispatchArgReader::At(std::uint32_t index) const {
    return params_->rgvarg[params_->cArgs - 1 - index];
}

// Reports the position in rgvarg, not the declaration index: with three arguments, a refused index
// 0 is named as 2. The caller may pass no argError, and hr comes back unchanged so that it can be
// returned directly.
HRESULT DispatchArgReader::Mismatch(std::uint32_t index, HRESULT hr) const {
    if (argError_ != nullptr) *argError_ = params_->cArgs - 1 - index;
    return hr;
}

// Widens every accepted form to 64 bits signed, then makes a single range check, low and high
// included. On failure out keeps its old value.
HRESULT DispatchArgReader::Integer(std::uint32_t index, std::int64_t low, std::int64_t high,
                                   std::int64_t &out) const {
    const VARIANT &v = At(index);
    std::int64_t value = 0;
    switch (v.vt) {
    case VT_I1:
        value = v.cVal;
        break;
    case VT_UI1:
        value = v.bVal;
        break;
    case VT_I2:
        value = v.iVal;
        break;
    case VT_UI2:
        value = v.uiVal;
        break;
    case VT_I4:
        value = v.lVal;
        break;
    case VT_INT:
        value = v.intVal;
        break;
    case VT_UI4:
        value = v.ulVal;
        break;
    case VT_UINT:
        value = v.uintVal;
        break;
    // A true VARIANT_BOOL is -1, so it reads as -1 through Int32 but is an overflow for UInt16 and
    // UInt32, whose lower bound is 0.
    case VT_BOOL:
        value = v.boolVal;
        break;
    case VT_I8:
        value = v.llVal;
        break;
    case VT_UI8:
        // Must come before the cast, which would turn a value above the signed maximum into a
        // negative one that could then pass the range check.
        if (v.ullVal > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Mismatch(index, DISP_E_OVERFLOW);
        }
        value = static_cast<std::int64_t>(v.ullVal);
        break;
    default:
        return Mismatch(index, DISP_E_TYPEMISMATCH);
    }
    if (value < low || value > high) return Mismatch(index, DISP_E_OVERFLOW);
    out = value;
    return S_OK;
}

namespace {

// Low and High give the bounds of T as Integer wants them. T's whole range has to fit in 64 bits
// signed, which rules out std::uint64_t.
template <class T> constexpr std::int64_t Low() {
    return static_cast<std::int64_t>(std::numeric_limits<T>::min());
}
template <class T> constexpr std::int64_t High() {
    return static_cast<std::int64_t>(std::numeric_limits<T>::max());
}

} // namespace

HRESULT DispatchArgReader::Int16(std::uint32_t index, std::int16_t &out) const {
    std::int64_t value = 0;
    const HRESULT hr = Integer(index, Low<std::int16_t>(), High<std::int16_t>(), value);
    if (Succeeded(hr)) out = static_cast<std::int16_t>(value);
    return hr;
}

HRESULT DispatchArgReader::Int32(std::uint32_t index, std::int32_t &out) const {
    std::int64_t value = 0;
    const HRESULT hr = Integer(index, Low<std::int32_t>(), High<std::int32_t>(), value);
    if (Succeeded(hr)) out = static_cast<std::int32_t>(value);
    return hr;
}

HRESULT DispatchArgReader::UInt16(std::uint32_t index, std::uint16_t &out) const {
    std::int64_t value = 0;
    const HRESULT hr = Integer(index, 0, High<std::uint16_t>(), value);
    if (Succeeded(hr)) out = static_cast<std::uint16_t>(value);
    return hr;
}

HRESULT DispatchArgReader::UInt32(std::uint32_t index, std::uint32_t &out) const {
    // A negative 32-bit value stands for its unsigned twin (-1 is 0xFFFFFFFF), as callers that
    // only have signed integers write it.
    const VARIANT &v = At(index);
    // Only the 32-bit signed forms take this way. A negative VT_I2 or VT_I8 goes on to Integer and
    // is refused there as an overflow.
    if (v.vt == VT_I4 || v.vt == VT_INT) {
        out = static_cast<std::uint32_t>(v.lVal);
        return S_OK;
    }
    std::int64_t value = 0;
    const HRESULT hr = Integer(index, 0, High<std::uint32_t>(), value);
    if (Succeeded(hr)) out = static_cast<std::uint32_t>(value);
    return hr;
}

// The bounds are the full 64-bit range, so the range check refuses nothing and any value but 0 is
// true, the -1 of a VARIANT_BOOL included.
HRESULT DispatchArgReader::Bool(std::uint32_t index, bool &out) const {
    std::int64_t value = 0;
    const HRESULT hr = Integer(index, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max(), value);
    if (Succeeded(hr)) out = value != 0;
    return hr;
}

// Hands out the argument's own string without copying it: the caller must not free it, nor use it
// after the argument is gone.
HRESULT DispatchArgReader::String(std::uint32_t index, BSTR &out) const {
    const VARIANT &v = At(index);
    if (v.vt != VT_BSTR) return Mismatch(index, DISP_E_TYPEMISMATCH);
    out = v.bstrVal;
    return S_OK;
}

HRESULT DispatchArgReader::Address(std::uint32_t index, void *&out) const {
    const VARIANT &v = At(index);
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
        out = nullptr;
        return S_OK;
    }
    if (v.vt != VT_VARIANT) return Mismatch(index, DISP_E_TYPEMISMATCH);
    out = v.byref;
    return S_OK;
}

// Yields the address of the first BSTR. No length travels with it, so the caller has to know the
// count from elsewhere, and has to expect null for VT_EMPTY and VT_NULL.
HRESULT DispatchArgReader::BstrArray(std::uint32_t index, BSTR *&out) const {
    const VARIANT &v = At(index);
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
        out = nullptr;
        return S_OK;
    }
    if (v.vt != (VT_BYREF | VT_BSTR)) return Mismatch(index, DISP_E_TYPEMISMATCH);
    out = v.pbstrVal;
    return S_OK;
}

// Both unsigned 32-bit by-reference forms are accepted and read through the same union member. The
// pointer leads to the caller's own variable, so writing through it returns a value to the caller.
HRESULT DispatchArgReader::UIntPointer(std::uint32_t index, std::uint32_t *&out) const {
    const VARIANT &v = At(index);
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
        out = nullptr;
        return S_OK;
    }
    if (v.vt != (VT_BYREF | VT_UINT) && v.vt != (VT_BYREF | VT_UI4)) {
        return Mismatch(index, DISP_E_TYPEMISMATCH);
    }
    out = v.puintVal;
    return S_OK;
}

// Makes no type check, so an argument of any type passes; only the index has to be in range.
HRESULT DispatchArgReader::Variant(std::uint32_t index, VARIANT &out) const {
    out = At(index); // a shallow view: the caller owns the argument
    return S_OK;
}

DispatchArgSequence &DispatchArgSequence::Variant(VARIANT &out) {
    return Next(&DispatchArgReader::Variant, out);
}

} // namespace velmora::com
