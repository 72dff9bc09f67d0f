/*
 * Creates, copies and clears VARIANTs by hand-kept ownership rules. The tag decides what is owned:
 * VT_BSTR owns its string, VT_UNKNOWN and VT_DISPATCH own one reference, and other tags own
 * nothing. The VariantFrom functions set tag and value together; their results end in VariantClear
 * when they hold something owned.
 */
#include "com/variant.h"

#include "com/unknown.h"

namespace velmora::com {

void VariantInit(VARIANT *v) {
    *v = VARIANT{};
    v->vt = VT_EMPTY;
}

void VariantClear(VARIANT *v) {
    switch (v->vt) {
    case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        if (v->punkVal != nullptr) v->punkVal->Release();
        break;
    // Tags combined with VT_BYREF land here too, so the strings behind VariantFromBstrArray are
    // left alone.
    default:
        break;
    }
    VariantInit(v);
}

// Secures the new string or reference before clearing the target, so running out of memory leaves
// *to unchanged. Copying a VARIANT onto itself returns early.
HRESULT VariantCopy(VARIANT *to, const VARIANT *from) {
    if (to == from) return S_OK;
    VARIANT copy = *from;
    if (from->vt == VT_BSTR && from->bstrVal != nullptr) {
        copy.bstrVal = SysAllocStringLen(from->bstrVal, SysStringLen(from->bstrVal));
        if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if ((from->vt == VT_UNKNOWN || from->vt == VT_DISPATCH) && from->punkVal != nullptr) {
        from->punkVal->AddRef();
    }
    VariantClear(to);
    *to = copy;
    return S_OK;
}

namespace {

VARIANT Tagged(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

} // namespace

// Takes over text without copying it; VariantClear on the result frees it.
VARIANT VariantFromBstr(BSTR text) {
    VARIANT v = Tagged(VT_BSTR);
    v.bstrVal = text;
    return v;
}

VARIANT VariantFromInt16(std::int16_t value) {
    VARIANT v = Tagged(VT_I2);
    v.iVal = value;
    return v;
}

VARIANT VariantFromInt32(std::int32_t value) {
    VARIANT v = Tagged(VT_I4);
    v.lVal = value;
    return v;
}

VARIANT VariantFromUInt16(std::uint16_t value) {
    VARIANT v = Tagged(VT_UI2);
    v.uiVal = value;
    return v;
}

VARIANT VariantFromUInt32(std::uint32_t value) {
    VARIANT v = Tagged(VT_UI4);
    v.ulVal = value;
    return v;
}

VARIANT VariantFromBool(bool value) {
    VARIANT v = Tagged(VT_BOOL);
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT VariantFromAddress(void *address) {
    VARIANT v = Tagged(VT_VARIANT);
    v.byref = address;
    return v;
}

VARIANT VariantFromBstrArray(BSTR *strings) {
    VARIANT v = Tagged(VT_BYREF | VT_BSTR);
    v.pbstrVal = strings;
    return v;
}

VARIANT VariantFromUIntPointer(std::uint32_t *values) {
    VARIANT v = Tagged(VT_BYREF | VT_UINT);
    v.puintVal = values;
    return v;
}

} // namespace velmora::com
