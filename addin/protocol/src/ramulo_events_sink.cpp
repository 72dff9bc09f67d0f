// The add-in's end of a request: Invoke switches on the DISPID over the protocol's table, reads
// each argument back by the worker's parameter type (strings narrowed, lists passed by address
// copied), calls the worker and hands its result to the row's answer method on its IRamuloCtrl
// pointer (an empty std::optional sends none).
//
// - The sink answers only if it still holds its IRamuloCtrl pointer when the work is done: an
//   add-in disconnected during a request sends no answer.
// - An address argument in another form than the address-carrying one (a number, say) is never
//   taken for an address: it counts as none (an empty list, no counters).
// - A list answer's count is 16-bit: a list of more than 32767 names is sent as its first 32767 (a
//   larger count would wrap negative and the control would keep none). A null BSTR in a list is an
//   empty name.
#include "lumbrix/protocol/ramulo_events_sink.h"

#include "com/dispatch_args.h"
#include "ramulo/protocol/member_names.h"
#include "ramulo/protocol/name_list.h"

#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace velmora::lumbrix {

namespace {

using com::BSTR;
using com::S_OK;
using com::VARIANT;
using velmora::ramulo::IRamuloCtrl;

std::string Narrow(BSTR text) {
    return com::Utf8FromBstr(text);
}

// The address carried by an address-form VARIANT; null for any other form, so that a
// malformed argument is never taken for an address.
void *AddressOf(const VARIANT &v) {
    return v.vt == com::VT_VARIANT ? v.byref : nullptr;
}

// The worker's own copy of a list the control passed by address (empty for none).
NameList CopyOfList(const VARIANT &v) {
    const auto *list = static_cast<const NameList *>(AddressOf(v));
    return list == nullptr ? NameList() : *list;
}

// A list as the answer methods take it: an array of new BSTRs, freed when it goes. The count
// is 16-bit: a longer list is sent as its first 32767 names.
class BstrArray {
  public:
    explicit BstrArray(const NameList &names) {
        const std::size_t count =
            std::min<std::size_t>(names.Count(), std::numeric_limits<std::int16_t>::max());
        for (std::size_t i = 0; i < count; ++i)
            strings_.push_back(com::BstrFromUtf8(names.At(i)));
    }
    BstrArray(const BstrArray &) = delete;
    BstrArray &operator=(const BstrArray &) = delete;
    ~BstrArray() {
        for (BSTR s : strings_)
            com::SysFreeString(s);
    }
    BSTR *Data() { return strings_.empty() ? nullptr : strings_.data(); }
    std::int16_t Count() const { return static_cast<std::int16_t>(strings_.size()); }

  private:
    std::vector<BSTR> strings_;
};

// One argument read in its wire form and converted to the worker's parameter type.
void ReadArg(com::DispatchArgSequence &args, std::string &out) {
    BSTR text = nullptr;
    args.String(text);
    out = Narrow(text);
}
void ReadArg(com::DispatchArgSequence &args, bool &out) {
    std::int32_t flag = 0;
    args.Int32(flag);
    out = flag != 0;
}
void ReadArg(com::DispatchArgSequence &args, std::uint16_t &out) {
    args.UInt16(out);
}
void ReadArg(com::DispatchArgSequence &args, std::uint32_t &out) {
    args.UInt32(out);
}
void ReadArg(com::DispatchArgSequence &args, NameList &out) {
    VARIANT list{};
    args.Variant(list);
    out = CopyOfList(list);
}
void ReadArg(com::DispatchArgSequence &args, std::uint32_t *&out) {
    VARIANT counters{};
    args.Variant(counters);
    out = static_cast<std::uint32_t *>(AddressOf(counters));
}

// The worker's result handed to the request's answer method, as the method takes it.
void Answer(IRamuloCtrl &ctrl, HRESULT (IRamuloCtrl::*answer)(BSTR), const std::string &text) {
    const com::Bstr wire(text);
    (ctrl.*answer)(wire.Get());
}
void Answer(IRamuloCtrl &ctrl, HRESULT (IRamuloCtrl::*answer)(std::int32_t), std::int32_t value) {
    (ctrl.*answer)(value);
}
void Answer(IRamuloCtrl &ctrl, HRESULT (IRamuloCtrl::*answer)(BSTR *, std::int16_t), const NameList &names) {
    BstrArray wire(names);
    (ctrl.*answer)(wire.Data(), wire.Count());
}
void Answer(IRamuloCtrl &ctrl, HRESULT (IRamuloCtrl::*answer)(std::int32_t, std::uint32_t *, std::uint32_t *),
            const ParseCommentStateAnswer &result) {
    (ctrl.*answer)(result.isOk, result.countResultArray, result.funcPosLine);
}
// The flag first; the list only after a flag that is not 0.
void Answer(IRamuloCtrl &ctrl, HRESULT (IRamuloCtrl::*answer)(std::int32_t),
            const EventIdListAnswer &result) {
    (ctrl.*answer)(result.isOk);
    if (result.isOk != 0) Answer(ctrl, &IRamuloCtrl::SetEventIdList, result.ids);
}

} // namespace

com::ComPtr<RamuloEventsSink> RamuloEventsSink::Create(RequestWorker &worker) {
    return com::ComPtr<RamuloEventsSink>::Attach(new RamuloEventsSink(worker));
}

HRESULT RamuloEventsSink::QueryInterface(const com::IID &iid, void **object) {
    if (object == nullptr) return com::E_POINTER;
    if (iid == com::IUnknown::kIid || iid == com::IDispatch::kIid || iid == _IRamuloCtrlEvents::kIid) {
        *object = static_cast<_IRamuloCtrlEvents *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
}

std::uint32_t RamuloEventsSink::AddRef() {
    return refs_.Add();
}

std::uint32_t RamuloEventsSink::Release() {
    const std::uint32_t left = refs_.Drop();
    if (left == 0) delete this;
    return left;
}

HRESULT RamuloEventsSink::GetTypeInfoCount(std::uint32_t *count) {
    if (count == nullptr) return com::E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT RamuloEventsSink::GetTypeInfo(std::uint32_t, com::LCID, com::ITypeInfo **info) {
    if (info != nullptr) *info = nullptr;
    return com::DISP_E_BADINDEX;
}

HRESULT RamuloEventsSink::GetIDsOfNames(const com::IID &, com::OLECHAR **names, std::uint32_t count,
                                        com::LCID, com::DISPID *ids) {
    return velmora::ramulo::LookUpNames(&velmora::ramulo::RequestIdOf, names, count, ids);
}

// Reads the request's arguments, then (while connected) has the worker carry it out and
// answers through the control still connected after the work: a disconnection during the work
// means no answer; the reference keeps the control alive through the answer call.
template <velmora::ramulo::RequestId R, class Result, class... Params>
HRESULT RamuloEventsSink::CarryOut(Result (RequestWorker::*work)(Params...), std::uint16_t flags,
                                   com::DISPPARAMS *params, std::uint32_t *argError) {
    std::tuple<std::remove_cvref_t<Params>...> values{};
    com::DispatchArgSequence args(params, flags, sizeof...(Params), argError);
    std::apply([&](auto &...value) { (ReadArg(args, value), ...); }, values);
    if (com::Failed(args.Result())) return args.Result();
    if (!Connected()) return S_OK;
    constexpr auto kAnswer = velmora::ramulo::AnswerMethod<velmora::ramulo::Request<R>::kAnswer>::value;
    if constexpr (std::is_void_v<Result>) {
        std::apply([&](auto &...value) { (worker_.*work)(value...); }, values);
    } else {
        const Result result = std::apply([&](auto &...value) { return (worker_.*work)(value...); }, values);
        const com::ComPtr<IRamuloCtrl> ctrl = ctrl_;
        if constexpr (requires { result.has_value(); }) {
            if (result && ctrl) Answer(*ctrl.Get(), kAnswer, *result);
        } else {
            if (ctrl) Answer(*ctrl.Get(), kAnswer, result);
        }
    }
    return S_OK;
}

HRESULT RamuloEventsSink::Invoke(com::DISPID member, const com::IID &, com::LCID, std::uint16_t flags,
                                 com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *,
                                 std::uint32_t *argError) {
    if (result != nullptr) com::VariantInit(result);
    switch (static_cast<velmora::ramulo::RequestId>(member)) {
#define RAMULO_REQUEST_CASE(dispid, name, result_, params_, answer)                                          \
    case velmora::ramulo::RequestId::name:                                                                   \
        return CarryOut<velmora::ramulo::RequestId::name>(&RequestWorker::name, flags, params, argError);
        RAMULO_REQUESTS(RAMULO_REQUEST_CASE)
#undef RAMULO_REQUEST_CASE
    default:
        return com::DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace velmora::lumbrix
