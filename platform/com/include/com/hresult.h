// Result codes of the automation layer: the HRESULT values that interface methods return.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::com {

using HRESULT = std::int32_t;

constexpr HRESULT MakeFailure(std::uint32_t code) {
    // The codes with the top bit set do not fit a signed 32-bit integer, so the cast wraps them
    // below zero: 0x80004005 becomes -2147467259. Succeeded and Failed rely on that sign.
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
// A success code although it is not zero: Succeeded(S_FALSE) is true while a comparison with S_OK
// fails, so the two tests are not interchangeable.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeFailure(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeFailure(0x80004002u);
constexpr HRESULT E_POINTER = MakeFailure(0x80004003u);
constexpr HRESULT E_FAIL = MakeFailure(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = MakeFailure(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeFailure(0x80070057u);

// Dispatch (late-bound) calls.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeFailure(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeFailure(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeFailure(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeFailure(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeFailure(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = MakeFailure(0x80020007u);
constexpr HRESULT DISP_E_BADVARTYPE = MakeFailure(0x80020008u);
constexpr HRESULT DISP_E_OVERFLOW = MakeFailure(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = MakeFailure(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeFailure(0x8002000Eu);

// Connection points.
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeFailure(0x80040200u);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeFailure(0x80040202u);

// Class registry and object creation.
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeFailure(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeFailure(0x80040154u);
constexpr HRESULT REGDB_E_READREGDB = MakeFailure(0x80040150u);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeFailure(0x80040151u);
constexpr HRESULT CO_E_CLASSSTRING = MakeFailure(0x800401F3u);
// The class registry gives this both when realpath cannot resolve a library's path and when dlopen
// refuses the file. A library that loads but lacks the entry point gives CO_E_ERRORINDLL.
constexpr HRESULT CO_E_DLLNOTFOUND = MakeFailure(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = MakeFailure(0x800401F9u);
// Given when a library returns no registration script or one that does not parse. The value lies
// between the two CONNECT_E codes, so check both groups before adding a neighbour.
constexpr HRESULT SELFREG_E_CLASS = MakeFailure(0x80040201u);

constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}

// The constant's name ("E_FAIL"), or the value in hexadecimal when it has none.
std::string HResultName(HRESULT hr);

} // namespace velmora::com
