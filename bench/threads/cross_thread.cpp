// Between threads of one process: external events into other threads' SmeRun beside plain
// block queues (1, 2, 4 and 8 sender/receiver pairs at once), and a SendMessage round trip beside
// a plain request and reply, back to back and paced (pacer.h). Every run also reports the CPU
// time of the whole process per item.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "counter_machine.h"
#include "cpu_time.h"
#include "pacer.h"
#include "plain_queue.h"
#include "vwin/win.h"

namespace {

constexpr int kBatch = 1000;     // events posted before waiting for them to be handled
constexpr int kPayloadBytes = 8; // what an integer event carries

void WaitUntilCounted(const std::atomic<uint64_t> &counted, uint64_t target) {
    while (counted.load(std::memory_order_acquire) < target)
        std::this_thread::yield();
}

// The process's CPU time from the first timed iteration of the run's first thread to its end:
// every benchmark thread starts its iterations together.
class CpuWindow {
  public:
    explicit CpuWindow(const benchmark::State &state) : measures_(state.thread_index() == 0) {}
    void AtIteration() {
        if (measures_ && start_ == 0) start_ = ProcessCpuNs();
    }
    void Report(benchmark::State &state, double itemsOfAllThreads) {
        if (measures_) ReportCpuPerItem(state, ProcessCpuNs() - start_, itemsOfAllThreads);
    }

  private:
    bool measures_;
    uint64_t start_ = 0;
};

// Engine: each benchmark thread posts with AgtPostExtEvent into a thread of its own whose
// SmeRun hands each event to its own Counter application.
void ExtEventsEngine(benchmark::State &state) {
    SME_ENGINE_CONTEXT_T context{};
    CountingApp receiver;
    std::promise<void> ready;
    std::thread consumer([&] {
        SmeInitEngine(&context);
        context.threadId = vwin::GetCurrentThreadId();
        SmeActivateApp(&receiver.app, nullptr);
        ready.set_value();
        SmeRun();
        SmeDeactivateApp(&receiver.app);
    });
    ready.get_future().wait();
    uint8_t payload[kPayloadBytes] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint64_t posted = 0;
    CpuWindow cpu(state);
    for (auto _ : state) {
        cpu.AtIteration();
        for (int i = 0; i < kBatch; ++i)
            AgtPostExtEvent(EV_COUNT, payload, kPayloadBytes, 0, &context);
        posted += kBatch;
        WaitUntilCounted(receiver.counted, posted);
    }
    const double items = static_cast<double>(state.iterations()) * kBatch;
    cpu.Report(state, items * state.threads());
    AgtEndAppThread(&context, nullptr);
    consumer.join();
    state.SetItemsProcessed(static_cast<int64_t>(items));
}

// Plain: the same copied blocks through a mutex and condition variable queue per pair.
void ExtEventsPlainQueue(benchmark::State &state) {
    PlainBlockQueue queue;
    std::atomic<uint64_t> counted{0};
    std::thread consumer([&] {
        while (uint8_t *block = queue.Pop()) {
            int32_t id;
            std::memcpy(&id, block, 4);
            if (id == EV_COUNT) counted.fetch_add(1, std::memory_order_release);
            delete[] block;
        }
    });
    uint8_t payload[kPayloadBytes] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint64_t posted = 0;
    CpuWindow cpu(state);
    for (auto _ : state) {
        cpu.AtIteration();
        for (int i = 0; i < kBatch; ++i) {
            auto *block = new uint8_t[12 + kPayloadBytes];
            const int32_t header[3] = {EV_COUNT, kPayloadBytes, 0};
            std::memcpy(block, header, sizeof header);
            std::memcpy(block + 12, payload, kPayloadBytes);
            queue.Push(block);
        }
        posted += kBatch;
        WaitUntilCounted(counted, posted);
    }
    const double items = static_cast<double>(state.iterations()) * kBatch;
    cpu.Report(state, items * state.threads());
    queue.Push(nullptr);
    consumer.join();
    state.SetItemsProcessed(static_cast<int64_t>(items));
}

LRESULT Answer(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return static_cast<LRESULT>(wParam) + 1;
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

// Window layer: SendMessage to a window of a thread that waits in GetMessage.
void SendMessageCrossThreadRun(benchmark::State &state, bool paced) {
    WNDCLASS cls{0, Answer, "BenchAnswer"};
    vwin::RegisterClass(&cls);
    std::promise<std::pair<HWND, DWORD>> made;
    std::thread owner([&] {
        made.set_value({vwin::CreateWindow("BenchAnswer"), vwin::GetCurrentThreadId()});
        MSG msg;
        while (vwin::GetMessage(&msg) > 0)
            vwin::DispatchMessage(&msg);
    });
    auto [window, ownerThread] = made.get_future().get();
    WPARAM i = 0;
    CpuWindow cpu(state);
    Pacer pacer(state, paced);
    for (auto _ : state) {
        cpu.AtIteration();
        pacer.BeforeRoundTrip();
        benchmark::DoNotOptimize(vwin::SendMessage(window, WM_USER, ++i, 0));
        pacer.AfterRoundTrip();
    }
    cpu.Report(state, static_cast<double>(state.iterations()));
    vwin::PostThreadMessage(ownerThread, WM_QUIT, 0, 0);
    owner.join();
    state.SetItemsProcessed(state.iterations());
}

void SendMessageCrossThread(benchmark::State &state) {
    SendMessageCrossThreadRun(state, false);
}
void SendMessageCrossThreadPaced(benchmark::State &state) {
    SendMessageCrossThreadRun(state, true);
}

// Plain: one request slot and one reply slot under a mutex, two condition variables.
void SendMessagePlainCondVarRun(benchmark::State &state, bool paced) {
    PlainRequestReply channel;
    std::thread server([&] {
        while (channel.Serve([](intptr_t request) { return request + 1; })) {
        }
    });
    intptr_t i = 0;
    CpuWindow cpu(state);
    Pacer pacer(state, paced);
    for (auto _ : state) {
        cpu.AtIteration();
        pacer.BeforeRoundTrip();
        benchmark::DoNotOptimize(channel.Call(++i));
        pacer.AfterRoundTrip();
    }
    cpu.Report(state, static_cast<double>(state.iterations()));
    channel.Stop();
    server.join();
    state.SetItemsProcessed(state.iterations());
}

void SendMessagePlainCondVar(benchmark::State &state) {
    SendMessagePlainCondVarRun(state, false);
}
void SendMessagePlainCondVarPaced(benchmark::State &state) {
    SendMessagePlainCondVarRun(state, true);
}

} // namespace

BENCHMARK(ExtEventsEngine)->UseRealTime()->ThreadRange(1, 8);
BENCHMARK(ExtEventsPlainQueue)->UseRealTime()->ThreadRange(1, 8);
BENCHMARK(SendMessageCrossThread)->UseRealTime();
BENCHMARK(SendMessagePlainCondVar)->UseRealTime();
BENCHMARK(SendMessageCrossThreadPaced)->UseManualTime()->Iterations(kPacedRoundTrips);
BENCHMARK(SendMessagePlainCondVarPaced)->UseManualTime()->Iterations(kPacedRoundTrips);
