// The add-in's control event sink: it receives every request of the control as a dispatch
// call, reads the arguments by the request's row of the protocol's table (strings narrowed,
// the lists passed by address copied), hands the request to the request worker and calls the
// row's IRamuloCtrl answer with the worker's result before it returns. While it holds no
// IRamuloCtrl pointer it returns at once and answers nothing.
#pragma once

#include "com/unknown.h"
#include "lumbrix/protocol/request_worker.h"
#include "ramulo/protocol/ramulo_ctrl.h"
#include "ramulo/protocol/ramulo_ctrl_events.h"

namespace velmora::lumbrix {

using com::HRESULT;

class RamuloEventsSink final : public velmora::ramulo::_IRamuloCtrlEvents {
  public:
    // A new sink with one reference; `worker` must outlive it.
    static com::ComPtr<RamuloEventsSink> Create(RequestWorker &worker);

    // Starts or ends answering through `ctrl`.
    void Connect(velmora::ramulo::IRamuloCtrl *ctrl) {
        ctrl_ = com::ComPtr<velmora::ramulo::IRamuloCtrl>(ctrl);
    }
    void Disconnect() { ctrl_.Reset(); }
    bool Connected() const { return static_cast<bool>(ctrl_); }

    HRESULT QueryInterface(const com::IID &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    HRESULT GetTypeInfoCount(std::uint32_t *count) override;
    HRESULT GetTypeInfo(std::uint32_t index, com::LCID locale, com::ITypeInfo **info) override;
    HRESULT GetIDsOfNames(const com::IID &reserved, com::OLECHAR **names, std::uint32_t count,
                          com::LCID locale, com::DISPID *ids) override;
    HRESULT Invoke(com::DISPID member, const com::IID &reserved, com::LCID locale, std::uint16_t flags,
                   com::DISPPARAMS *params, com::VARIANT *result, com::EXCEPINFO *exception,
                   std::uint32_t *argError) override;

  private:
    explicit RamuloEventsSink(RequestWorker &worker) : worker_(worker) {}
    ~RamuloEventsSink() = default;

    template <velmora::ramulo::RequestId R, class Result, class... Params>
    HRESULT CarryOut(Result (RequestWorker::*work)(Params...), std::uint16_t flags, com::DISPPARAMS *params,
                     std::uint32_t *argError);

    com::RefCount refs_;
    RequestWorker &worker_;
    com::ComPtr<velmora::ramulo::IRamuloCtrl> ctrl_;
};

} // namespace velmora::lumbrix
