// The control object's automation half: the answer methods of IRamuloCtrl, which store into the
// answer slots, its dispatch surface, and the connection point of _IRamuloCtrlEvents through
// which Requests() raises the control's requests. The control (its window, tree and the five
// notifications) derives from it.
//
// Notifications are ordinary calls: they are accepted at any time, also while a request of the
// control is running in the add-in, and are handled then and there.
#pragma once

#include "com/connection_point.h"
#include "ramulo/protocol/answer_slots.h"
#include "ramulo/protocol/ramulo_ctrl.h"
#include "ramulo/protocol/ramulo_requests.h"

namespace velmora::ramulo {

class RamuloCtrlObject : public IRamuloCtrl, public com::IConnectionPointContainer {
  public:
    RamuloCtrlObject();
    RamuloCtrlObject(const RamuloCtrlObject &) = delete;
    RamuloCtrlObject &operator=(const RamuloCtrlObject &) = delete;

    // IUnknown: IUnknown, IDispatch, IRamuloCtrl and IConnectionPointContainer. The object
    // is created with one reference and deletes itself when the last one goes.
    HRESULT QueryInterface(const com::IID &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // IDispatch: no type information; names and calls by DISPID.
    HRESULT GetTypeInfoCount(std::uint32_t *count) override;
    HRESULT GetTypeInfo(std::uint32_t index, com::LCID locale, com::ITypeInfo **info) override;
    HRESULT GetIDsOfNames(const com::IID &reserved, com::OLECHAR **names, std::uint32_t count,
                          com::LCID locale, com::DISPID *ids) override;
    HRESULT Invoke(com::DISPID member, const com::IID &reserved, com::LCID locale, std::uint16_t flags,
                   com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *exception,
                   std::uint32_t *argError) override;

    // IConnectionPointContainer: the one connection point, for _IRamuloCtrlEvents.
    HRESULT FindConnectionPoint(const com::IID &iid, com::IConnectionPoint **point) override;

    // The answers: each stores its arguments in its slot and returns S_OK.
#define RAMULO_ANSWER_OVERRIDE(dispid, name, type, slot, params, args) HRESULT name params override;
    RAMULO_ANSWERS(RAMULO_ANSWER_OVERRIDE)
#undef RAMULO_ANSWER_OVERRIDE

    AnswerSlots &Slots() {
        return slots_;
    }
    const AnswerSlots &Slots() const {
        return slots_;
    }
    RamuloRequests &Requests() {
        return requests_;
    }
    com::DispatchConnectionPoint &Events() {
        return events_;
    }

  protected:
    virtual ~RamuloCtrlObject();

  private:
    com::RefCount refs_;
    com::DispatchConnectionPoint events_;
    AnswerSlots slots_;
    RamuloRequests requests_;
};

// What an answer stores in its slot: a narrowed copy of a string; a flag; narrowed copies of
// `count` strings (a count of 0 or less or a null array leaves the list empty; a null BSTR in
// the array is an empty name); the three values of SetParseCommentState.
void StoreAnswer(std::string &slot, BSTR text);
void StoreAnswer(std::int32_t &slot, std::int32_t value);
void StoreAnswer(NameList &slot, BSTR *strings, std::int16_t count);
void StoreAnswer(ParseCommentStateAnswer &slot, std::int32_t isOk, std::uint32_t *counters,
                 std::uint32_t *lineCounter);

} // namespace velmora::ramulo
