// Between two threads of one process: external events into another thread's SmeRun beside a
// plain block queue, and a SendMessage round trip beside a plain request and reply.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "counter_machine.h"
#include "plain_queue.h"
#include "vwin/win.h"

namespace {

constexpr int kBatch = 1000;     // events posted before waiting for them to be handled
constexpr int kPayloadBytes = 8; // what an integer event carries

void WaitUntilCounted(uint64_t target) {
    while (g_counted.load(std::memory_order_acquire) < target) std::this_thread::yield();
}

// Engine: AgtPostExtEvent into a thread whose SmeRun hands each event to the Counter application.
void ExtEventsEngine(benchmark::State &state) {
    SME_ENGINE_CONTEXT_T context{};
    std::promise<void> ready;
    std::thread consumer([&] {
        SmeInitEngine(&context);
        context.threadId = vwin::GetCurrentThreadId();
        SmeActivateApp(SME_APP(Counter), nullptr);
        ready.set_value();
        SmeRun();
        SmeDeactivateApp(SME_APP(Counter));
    });
    ready.get_future().wait();
    uint8_t payload[kPayloadBytes] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint64_t posted = g_counted.load();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) AgtPostExtEvent(EV_COUNT, payload, kPayloadBytes, 0, &context);
        posted += kBatch;
        WaitUntilCounted(posted);
    }
    AgtEndAppThread(&context, nullptr);
    consumer.join();
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Plain: the same copied blocks through a mutex and condition variable queue.
void ExtEventsPlainQueue(benchmark::State &state) {
    PlainBlockQueue queue;
    std::thread consumer([&] {
        while (uint8_t *block = queue.Pop()) {
            int32_t id;
            std::memcpy(&id, block, 4);
            if (id == EV_COUNT) g_counted.fetch_add(1, std::memory_order_release);
            delete[] block;
        }
    });
    uint8_t payload[kPayloadBytes] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint64_t posted = g_counted.load();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            auto *block = new uint8_t[12 + kPayloadBytes];
            const int32_t header[3] = {EV_COUNT, kPayloadBytes, 0};
            std::memcpy(block, header, sizeof header);
            std::memcpy(block + 12, payload, kPayloadBytes);
            queue.Push(block);
        }
        posted += kBatch;
        WaitUntilCounted(posted);
    }
    queue.Push(nullptr);
    consumer.join();
    state.SetItemsProcessed(state.iterations() * kBatch);
}

LRESULT Answer(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return static_cast<LRESULT>(wParam) + 1;
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

// Window layer: SendMessage to a window of a thread that waits in GetMessage.
void SendMessageCrossThread(benchmark::State &state) {
    WNDCLASS cls{0, Answer, "BenchAnswer"};
    vwin::RegisterClass(&cls);
    std::promise<std::pair<HWND, DWORD>> made;
    std::thread owner([&] {
        made.set_value({vwin::CreateWindow("BenchAnswer"), vwin::GetCurrentThreadId()});
        MSG msg;
        while (vwin::GetMessage(&msg) > 0) vwin::DispatchMessage(&msg);
    });
    auto [window, ownerThread] = made.get_future().get();
    WPARAM i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(vwin::SendMessage(window, WM_USER, ++i, 0));
    vwin::PostThreadMessage(ownerThread, WM_QUIT, 0, 0);
    owner.join();
    state.SetItemsProcessed(state.iterations());
}

// Plain: one request slot and one reply slot under a mutex, two condition variables.
void SendMessagePlainCondVar(benchmark::State &state) {
    PlainRequestReply channel;
    std::thread server([&] {
        while (channel.Serve([](intptr_t request) { return request + 1; })) {
        }
    });
    intptr_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(channel.Call(++i));
    channel.Stop();
    server.join();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ExtEventsEngine)->UseRealTime();
BENCHMARK(ExtEventsPlainQueue)->UseRealTime();
BENCHMARK(SendMessageCrossThread)->UseRealTime();
BENCHMARK(SendMessagePlainCondVar)->UseRealTime();
