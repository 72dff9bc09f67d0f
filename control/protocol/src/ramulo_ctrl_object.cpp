/*
 * Implements the control's COM object, where outgoing requests and incoming answers meet in one
 * shared set of slots. A request goes out through events_ to the advised sinks; while that call is
 * still running, the add-in answers by calling a Set method, directly or through Invoke, which
 * stores the value in slots_. When the sinks have returned, requests_ reads the same slot as the
 * request's result. An answer must therefore arrive before the sink returns, or the raise gives
 * back the older value. The object lives by its reference count and drops its sinks on
 * destruction.
 */
#include "ramulo/protocol/ramulo_ctrl_object.h"

#include "ramulo/protocol/member_names.h"

namespace velmora::ramulo {

void StoreAnswer(std::string &slot, BSTR text) {
    slot = com::Utf8FromBstr(text);
}

void StoreAnswer(std::int32_t &slot, std::int32_t value) {
    slot = value;
}

// Clearing first makes each answer replace the list instead of extending it, so a null array or a
// count of 0 or less leaves an empty list. The strings are converted to UTF-8 copies and the
// caller's array is not freed here.
void StoreAnswer(NameList &slot, BSTR *strings, std::int16_t count) {
    slot.Clear();
    if (strings == nullptr || count <= 0) return;
    for (std::int16_t i = 0; i < count; ++i)
        slot.Add(com::Utf8FromBstr(strings[i]));
}

// Keeps the two addresses, not the numbers behind them, so the slot is meaningful only while the
// counters it points to exist.
void StoreAnswer(ParseCommentStateAnswer &slot, std::int32_t isOk, std::uint32_t *counters,
                 std::uint32_t *lineCounter) {
    slot = {isOk, counters, lineCounter};
}

// requests_ works on this object's own events_ and slots_, so what the Set methods store is what a
// raise reads.
RamuloCtrlObject::RamuloCtrlObject() : events_(*this, DIID__IRamuloCtrlEvents), requests_(events_, slots_) {}

RamuloCtrlObject::~RamuloCtrlObject() {
    events_.UnadviseAll();
}

// IUnknown and IDispatch are both answered through the IRamuloCtrl base. The cast picks one of the
// two bases, and a client asking for IUnknown gets the same pointer each time, which COM uses to
// compare object identity.
HRESULT RamuloCtrlObject::QueryInterface(const com::IID &iid, void **object) {
    if (object == nullptr) return com::E_POINTER;
    if (iid == com::IUnknown::kIid || iid == com::IDispatch::kIid || iid == IRamuloCtrl::kIid) {
        *object = static_cast<IRamuloCtrl *>(this);
    } else if (iid == com::IConnectionPointContainer::kIid) {
        *object = static_cast<com::IConnectionPointContainer *>(this);
    } else {
        *object = nullptr;
        return com::E_NOINTERFACE;
    }
    AddRef();
    return com::S_OK;
}

std::uint32_t RamuloCtrlObject::AddRef() {
    return refs_.Add();
}

// The count is kept in a local because the object's members are gone once it has deleted itself.
std::uint32_t RamuloCtrlObject::Release() {
    const std::uint32_t left = refs_.Drop();
    if (left == 0) delete this;
    return left;
}

// Reports no type information, so late-bound clients have to find members through GetIDsOfNames.
HRESULT RamuloCtrlObject::GetTypeInfoCount(std::uint32_t *count) {
    if (count == nullptr) return com::E_POINTER;
    *count = 0;
    return com::S_OK;
}

HRESULT RamuloCtrlObject::GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo **info) {
    if (info != nullptr) *info = nullptr;
    return com::DISP_E_BADINDEX;
}

HRESULT RamuloCtrlObject::GetIDsOfNames(const com::IID &, com::OLECHAR **names, std::uint32_t count,
                                        com::LCID, com::DISPID *ids) {
    return LookUpNames(&CtrlMethodIdOf, names, count, ids);
}

HRESULT RamuloCtrlObject::Invoke(com::DISPID member, const com::IID &, com::LCID, std::uint16_t flags,
                                 com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *,
                                 std::uint32_t *argError) {
    return InvokeRamuloCtrl(*this, member, flags, params, result, argError);
}

HRESULT RamuloCtrlObject::FindConnectionPoint(const com::IID &iid, com::IConnectionPoint **point) {
    if (point == nullptr) return com::E_POINTER;
    if (!(iid == DIID__IRamuloCtrlEvents)) {
        *point = nullptr;
        return com::CONNECT_E_NOCONNECTION;
    }
    // The reference added here belongs to the caller, who must release it.
    events_.AddRef();
    *point = &events_;
    return com::S_OK;
}

// For SetProjectList this yields StoreAnswer(slots_.projectList, psProjectName, iProjectCount),
// and overload resolution picks the list version.
#define RAMULO_ANSWER_DEFINITION(dispid, name, type, slot, params, args)                                     \
    HRESULT RamuloCtrlObject::name params {                                                                  \
        StoreAnswer(slots_.slot, RAMULO_UNPAREN args);                                                       \
        return com::S_OK;                                                                                    \
    }
// A row's argument names arrive in parentheses as one macro argument. Placed in front of them,
// this macro strips the parentheses so that they become separate arguments of StoreAnswer.
#define RAMULO_UNPAREN(...) __VA_ARGS__
RAMULO_ANSWERS(RAMULO_ANSWER_DEFINITION)
#undef RAMULO_UNPAREN
#undef RAMULO_ANSWER_DEFINITION

} // namespace velmora::ramulo
