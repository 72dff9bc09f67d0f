// Between two processes: a WM_COPYDATA round trip beside a plain Unix-socket echo of the same
// bytes (the request header and 16 bytes of data out, a 16-byte reply back), back to back and
// paced (pacer.h). The CPU time per round trip is that of both processes.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "cpu_time.h"
#include "pacer.h"
#include "peer_launch.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

constexpr size_t kDataBytes = 16;
// 40 + 16 = 56 bytes, the size of the request array in the peer's Echo; with a different size the
// two ends would lose step.
constexpr size_t kRequestBytes = 40 + kDataBytes; // what the window layer writes per send
constexpr size_t kReplyBytes = 16;

// The peer prints its window handle as its first line, and each round trip then sends that window
// a WM_COPYDATA, which it answers with cbData, here 16.
void SendMessageCrossProcessRun(benchmark::State &state, bool paced) {
    BenchPeer peer({"window"});
    HWND window = vwin::HandleFromText(peer.ReadLine().c_str());
    if (window == nullptr) {
        state.SkipWithError("the peer did not start");
        return;
    }
    uint8_t data[kDataBytes] = {};
    COPYDATASTRUCT copy{1, kDataBytes, data};
    uint64_t cpuStart = 0;
    Pacer pacer(state, paced);
    for (auto _ : state) {
        // Zero means not yet taken: the first iteration takes the baseline, which leaves the
        // peer's start-up and window creation out of the figure.
        if (cpuStart == 0) cpuStart = ProcessCpuNs() + ProcessCpuNs(peer.Pid());
        pacer.BeforeRoundTrip();
        LRESULT result = 0;
        if (!vwin::SendMessageChecked(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), &result)) {
            state.SkipWithError("the send failed");
            break;
        }
        benchmark::DoNotOptimize(result);
        pacer.AfterRoundTrip();
    }
    // Read while the peer is still in scope, since ProcessCpuNs(pid) gives 0 for a process it
    // cannot read.
    ReportCpuPerItem(state, ProcessCpuNs() + ProcessCpuNs(peer.Pid()) - cpuStart,
                     static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

// A stream socket may move fewer bytes than asked, so this loops until all n are done. End of
// stream and errors both return false, and MSG_NOSIGNAL makes a send to a closed peer fail instead
// of raising SIGPIPE.
bool Exactly(int fd, uint8_t *buffer, size_t n, bool writing) {
    while (n > 0) {
        ssize_t done = writing ? send(fd, buffer, n, MSG_NOSIGNAL) : recv(fd, buffer, n, 0);
        if (done <= 0) return false;
        buffer += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

void SendMessageCrossProcess(benchmark::State &state) {
    SendMessageCrossProcessRun(state, false);
}
void SendMessageCrossProcessPaced(benchmark::State &state) {
    SendMessageCrossProcessRun(state, true);
}

void SendMessagePlainSocketEchoRun(benchmark::State &state, bool paced) {
    int pair[2];
    // Close-on-exec keeps a stray copy of pair[0] out of the peer; holding one, it would never see
    // the stream end.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    {
        BenchPeer peer({"echo"}, pair[1]);
        // With this copy closed, a peer that exits ends the stream, so the recv in Exactly returns
        // instead of blocking forever.
        close(pair[1]);
        uint8_t request[kRequestBytes] = {}, reply[kReplyBytes];
        uint64_t cpuStart = 0;
        Pacer pacer(state, paced);
        for (auto _ : state) {
            if (cpuStart == 0) cpuStart = ProcessCpuNs() + ProcessCpuNs(peer.Pid());
            pacer.BeforeRoundTrip();
            if (!Exactly(pair[0], request, sizeof request, true) ||
                !Exactly(pair[0], reply, sizeof reply, false)) {
                state.SkipWithError("the echo failed");
                break;
            }
            benchmark::DoNotOptimize(reply[0]);
            pacer.AfterRoundTrip();
        }
        ReportCpuPerItem(state, ProcessCpuNs() + ProcessCpuNs(peer.Pid()) - cpuStart,
                         static_cast<double>(state.iterations()));
        // Done inside the block, before peer is destroyed, so that the echo loop's recv has
        // already been given its end of stream.
        close(pair[0]); // ends the echo
    }
    state.SetItemsProcessed(state.iterations());
}

void SendMessagePlainSocketEcho(benchmark::State &state) {
    SendMessagePlainSocketEchoRun(state, false);
}
void SendMessagePlainSocketEchoPaced(benchmark::State &state) {
    SendMessagePlainSocketEchoRun(state, true);
}

} // namespace

// The table in main.cpp finds results by names such as SendMessageCrossProcess/real_time; after a
// rename or a changed time mode the pair is silently skipped.
BENCHMARK(SendMessageCrossProcess)->UseRealTime();
BENCHMARK(SendMessagePlainSocketEcho)->UseRealTime();
BENCHMARK(SendMessageCrossProcessPaced)->UseManualTime()->Iterations(kPacedRoundTrips);
BENCHMARK(SendMessagePlainSocketEchoPaced)->UseManualTime()->Iterations(kPacedRoundTrips);
