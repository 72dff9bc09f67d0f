/*
 * Runs callbacks on the window layer's one-shot timers. StartTimer files each callback under its
 * timer's id, Expired looks it up by that id, and KillTimer removes both timer and callback.
 */
#include "process_timers.h"

#include <map>
#include <utility>

#include "ramulo/tracking/window_layer.h"
#include "vwin/clock.h"

namespace velmora::ramulo::shell {
namespace {

class WindowLayerTimers final : public TimerService {
  public:
    std::uint32_t TickCount() const override { return vwin::GetTickCount(); }

    std::uint32_t StartTimer(std::uint32_t milliseconds, std::function<void()> onExpiry) override {
        const UINT_PTR id = vwin::SetOneShotTimer(nullptr, 0, milliseconds, &Expired);
        // An id of 0 means no timer was started; the callback is dropped and the caller gets the
        // 0.
        if (id != 0) Callbacks()[id] = std::move(onExpiry);
        return static_cast<std::uint32_t>(id);
    }

    void KillTimer(std::uint32_t id) override {
        vwin::KillTimer(nullptr, id);
        Callbacks().erase(id);
    }

  private:
    static std::map<UINT_PTR, std::function<void()>> &Callbacks() {
        static std::map<UINT_PTR, std::function<void()>> callbacks;
        return callbacks;
    }
    static void Expired(HWND, UINT, UINT_PTR id, DWORD) {
        auto found = Callbacks().find(id);
        if (found == Callbacks().end()) return;
        // Moved out and erased before it runs, so the callback can start or kill timers without
        // disturbing the entry in use.
        std::function<void()> callback = std::move(found->second);
        Callbacks().erase(found);
        callback();
    }
};

} // namespace

RefreshTimers &ProcessRefreshTimers() {
    // Declared before refresh, which is built on it, so it is also destroyed after it.
    static WindowLayerTimers timers;
    static RefreshTimers refresh(timers);
    return refresh;
}

} // namespace velmora::ramulo::shell
