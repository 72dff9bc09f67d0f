// VARIANT: a tagged value. Only the forms the automation calls of this system use are given
// names; the data field is pointer-sized, so that the address-carrying form (tag VT_VARIANT,
// an address in the data field) holds a full address on 64-bit hosts.
#pragma once

#include "com/bstr.h"
#include "com/hresult.h"

#include <cstdint>

namespace velmora::com {

class IUnknown;
class IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_BYREF = 0x4000,
};

struct VARIANT {
    VARTYPE vt;
    std::uint16_t reserved[3];
    union {
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int64_t llVal;
        std::uint64_t ullVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown *punkVal;
        IDispatch *pdispVal;
        void *byref;
        BSTR *pbstrVal;
        std::uint32_t *puintVal;
    };
};

// Sets the tag to VT_EMPTY and the data to zero.
void VariantInit(VARIANT *v);
// Frees what the variant owns (a BSTR, a reference to an object) and empties it.
// By-reference and address-carrying forms own nothing.
void VariantClear(VARIANT *v);
// Makes `to` an independent copy of `from` (BSTRs are duplicated, objects gain a reference).
HRESULT VariantCopy(VARIANT *to, const VARIANT *from);

// Constructors of the forms in use. The BSTR form takes ownership of `text`.
VARIANT VariantFromBstr(BSTR text);
VARIANT VariantFromInt16(std::int16_t value);
VARIANT VariantFromInt32(std::int32_t value);
VARIANT VariantFromUInt16(std::uint16_t value);
VARIANT VariantFromUInt32(std::uint32_t value);
VARIANT VariantFromBool(bool value);
// The address-carrying form: tag VT_VARIANT, the address in the data field.
VARIANT VariantFromAddress(void *address);
// By-reference forms: an array of BSTR, a pointer to unsigned integers.
VARIANT VariantFromBstrArray(BSTR *strings);
VARIANT VariantFromUIntPointer(std::uint32_t *values);

} // namespace velmora::com
