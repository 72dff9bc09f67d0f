// Receiver connections that the window's owner thread reads itself: once a connection carried a
// request for a window, the window's thread answers the next ones from whatever wait it is in,
// keeps them in order with its posted messages, and gives the connection back to the
// receiver's own thread for anything it cannot serve at once.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "copydata.h"
#include "copydata_protocol.h"
#include "peer_protocol.h"
#include "socket_io.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

using vwin::detail::Reply;
using vwin::detail::ReplyStatus;
using vwin::detail::RequestHeader;

// What WM_COPYDATA's dwData asks the recording windows to do.
enum : ULONG_PTR {
    kAnswer = 1,      // answers the checksum of the bytes
    kHold = 2,        // waits at the gate, then answers the checksum
    kDestroySelf = 3, // destroys its window, then answers 5
};
// Posted to a recording window: noted with its wParam; these wParams do more.
constexpr UINT kNote = WM_USER + 7;
constexpr WPARAM kNoteHold = 100;            // waits at the gate
constexpr WPARAM kNoteHoldThenDestroy = 101; // waits at the gate, then destroys the window
constexpr WPARAM kNoteModal = 102;           // runs a nested message loop until kEndModal
constexpr WPARAM kNoteSendToHeld = 103;      // sends kHeldSend to the window in lParam
constexpr UINT kEndModal = WM_USER + 8;
constexpr UINT kHeldSend = WM_USER + 9; // waits at the gate, answers 1

// Waits of ten seconds at most: a fault shows as a failure, not a hang.
constexpr auto kPatience = std::chrono::seconds(10);

// A door a window procedure waits at until the test opens it.
class Gate {
  public:
    void Enter() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    bool AwaitEntered(int count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return entered_ >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        open_ = false;
        entered_ = 0;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int entered_ = 0;
};
Gate g_gate;

// What the recording windows saw, in order, with the thread each ran on.
struct Entry {
    std::string what;
    DWORD thread;
    bool operator==(const Entry &other) const = default;
};
void PrintTo(const Entry &entry, std::ostream *out) {
    *out << '"' << entry.what << "\" on thread " << entry.thread;
}
class Journal {
  public:
    void Add(const std::string &what) {
        std::lock_guard lock(mutex_);
        entries_.push_back({what, vwin::GetCurrentThreadId()});
        changed_.notify_all();
    }
    bool AwaitSize(size_t size) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return entries_.size() >= size; });
    }
    std::vector<Entry> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(entries_, {});
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
};
Journal g_journal;

void NestedLoopUntilEndModal() {
    MSG msg;
    while (vwin::GetMessage(&msg) > 0 && msg.message != kEndModal)
        vwin::DispatchMessage(&msg);
}

LRESULT Recording(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA: {
        auto *copy = reinterpret_cast<COPYDATASTRUCT *>(lParam);
        g_journal.Add("copydata " + std::to_string(copy->dwData));
        if (copy->dwData == kHold) g_gate.Enter();
        if (copy->dwData == kDestroySelf) {
            vwin::DestroyWindow(hWnd);
            return 5;
        }
        return peer::Checksum(copy->lpData, copy->cbData);
    }
    case kNote:
        g_journal.Add("posted " + std::to_string(wParam));
        if (wParam == kNoteHold || wParam == kNoteHoldThenDestroy) g_gate.Enter();
        if (wParam == kNoteHoldThenDestroy) vwin::DestroyWindow(hWnd);
        if (wParam == kNoteModal) NestedLoopUntilEndModal();
        if (wParam == kNoteSendToHeld) vwin::SendMessage(reinterpret_cast<HWND>(lParam), kHeldSend, 0, 0);
        return 0;
    case kHeldSend:
        g_gate.Enter();
        return 1;
    default:
        return vwin::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// How a window's thread waits for its messages.
enum class Loop { kGetMessage, kQueueFd };

// A thread that owns one recording window and waits in the given way until it is told to quit.
class Owner {
  public:
    explicit Owner(Loop loop = Loop::kGetMessage) {
        std::promise<void> ready;
        thread_ = std::thread([this, loop, &ready] {
            threadId_ = vwin::GetCurrentThreadId();
            const int fd = loop == Loop::kQueueFd ? vwin::QueueFd() : -1;
            window_ = vwin::CreateWindow("Recording");
            ready.set_value();
            if (loop == Loop::kGetMessage) {
                MSG msg;
                while (vwin::GetMessage(&msg) > 0)
                    vwin::DispatchMessage(&msg);
                return;
            }
            do {
                pollfd p{fd, POLLIN, 0};
                poll(&p, 1, -1);
            } while (vwin::PumpMessages());
        });
        ready.get_future().wait();
    }
    ~Owner() { Stop(); }
    void Stop() {
        if (!thread_.joinable()) return;
        vwin::PostThreadMessage(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND window() const { return window_; }
    DWORD threadId() const { return threadId_; }

  private:
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

int ConnectToThisProcess() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = vwin::detail::SocketPath(static_cast<uint32_t>(getpid()));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::vector<uint8_t> RequestBytes(HWND to, ULONG_PTR what, const std::vector<uint8_t> &data) {
    RequestHeader header;
    header.hwnd = reinterpret_cast<uintptr_t>(to);
    header.dwData = what;
    header.cbData = static_cast<uint32_t>(data.size());
    uint8_t headerBytes[vwin::detail::kRequestHeaderSize];
    vwin::detail::EncodeRequestHeader(header, headerBytes);
    std::vector<uint8_t> bytes(sizeof headerBytes + data.size());
    std::memcpy(bytes.data(), headerBytes, sizeof headerBytes);
    std::copy(data.begin(), data.end(), bytes.begin() + sizeof headerBytes);
    return bytes;
}

bool Write(int fd, const std::vector<uint8_t> &bytes) {
    return vwin::detail::WriteFully(fd, bytes.data(), bytes.size());
}

// The receiver's answer; status kNotDelivered with result -1 when the connection closed.
Reply ReadReply(int fd) {
    uint8_t bytes[vwin::detail::kReplySize];
    Reply reply{ReplyStatus::kNotDelivered, -1};
    if (!vwin::detail::ReadFully(fd, bytes, sizeof bytes) || !vwin::detail::DecodeReply(bytes, &reply))
        return Reply{ReplyStatus::kNotDelivered, -1};
    return reply;
}

Reply Ask(int fd, HWND to, ULONG_PTR what, const std::vector<uint8_t> &data) {
    if (!Write(fd, RequestBytes(to, what, data))) return Reply{ReplyStatus::kNotDelivered, -1};
    return ReadReply(fd);
}

bool AwaitLoad(const std::function<bool(const vwin::detail::ReceiverLoad &)> &wanted) {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (!wanted(vwin::detail::CurrentReceiverLoad())) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

::testing::AssertionResult IsAnswer(const Reply &reply, LRESULT result) {
    if (reply.status != ReplyStatus::kHandled)
        return ::testing::AssertionFailure() << "status " << static_cast<int>(reply.status);
    if (reply.result != result) return ::testing::AssertionFailure() << "result " << reply.result;
    return ::testing::AssertionSuccess();
}

class OwnerReads : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASS cls{0, Recording, "Recording"};
        vwin::RegisterClass(&cls);
    }
    void SetUp() override {
        g_gate.Reset();
        g_journal.Take();
        ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.Total() == 0; })) << "left by another test";
    }
    void TearDown() override {
        g_gate.Open();
        for (int fd : fds_)
            close(fd);
    }
    // A connection whose first request reached `to`: from then on parked with its thread.
    int ParkedConnection(HWND to) {
        const int fd = ConnectToThisProcess();
        fds_.push_back(fd);
        const std::vector<uint8_t> bytes = {1, 2};
        EXPECT_TRUE(IsAnswer(Ask(fd, to, kAnswer, bytes), peer::Checksum(bytes.data(), bytes.size())));
        EXPECT_TRUE(AwaitLoad([](const auto &load) { return load.parked == 1; }));
        g_journal.Take();
        return fd;
    }
    std::vector<int> fds_;
};

// The owner answers from its message loop, from a host loop watching QueueFd, from inside a
// send of its own to another thread, and from a nested (modal) loop.
TEST_F(OwnerReads, TheOwnerAnswersFromEveryWait) {
    struct Case {
        const char *name;
        Loop loop;
        WPARAM note; // posted first to bring the owner into its wait, 0 for none
    } cases[] = {
        {"message loop", Loop::kGetMessage, 0},
        {"host loop on QueueFd", Loop::kQueueFd, 0},
        {"inside its own send", Loop::kGetMessage, kNoteSendToHeld},
        {"nested loop", Loop::kGetMessage, kNoteModal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_gate.Reset();
        Owner owner(c.loop);
        Owner held;
        const int fd = ParkedConnection(owner.window());
        if (c.note != 0) {
            vwin::PostMessage(owner.window(), kNote, c.note, reinterpret_cast<LPARAM>(held.window()));
            if (c.note == kNoteSendToHeld) {
                ASSERT_TRUE(g_gate.AwaitEntered());
            }
            ASSERT_TRUE(g_journal.AwaitSize(1));
        }
        const uint64_t servedBefore = vwin::detail::RequestsServedByOwners();
        for (uint8_t i = 0; i < 3; ++i) {
            const std::vector<uint8_t> bytes(i + 1u, i);
            EXPECT_TRUE(
                IsAnswer(Ask(fd, owner.window(), kAnswer, bytes), peer::Checksum(bytes.data(), bytes.size())))
                << int(i);
        }
        EXPECT_EQ(vwin::detail::RequestsServedByOwners() - servedBefore, 3u) << "no hand-over";
        if (c.note == kNoteSendToHeld) g_gate.Open();
        if (c.note == kNoteModal) vwin::PostMessage(owner.window(), kEndModal, 0, 0);
        owner.Stop();
        const std::vector<Entry> seen = g_journal.Take();
        int copies = 0;
        for (const Entry &entry : seen) {
            if (entry.what.starts_with("copydata")) {
                ++copies;
                EXPECT_EQ(entry.thread, owner.threadId());
            }
        }
        EXPECT_EQ(copies, 3);
    }
}

// A request that comes while the owner is busy waits for it; once the owner is free it comes
// before the messages posted meanwhile, as a sent message would. A busy window's thread holds
// up no other window's requests.
TEST_F(OwnerReads, ARequestWhileTheOwnerIsBusyComesBeforeWhatWasPostedMeanwhile) {
    Owner owner;
    Owner other;
    const int fd = ParkedConnection(owner.window());
    ASSERT_TRUE(vwin::PostMessage(owner.window(), kNote, kNoteHold, 0));
    ASSERT_TRUE(g_gate.AwaitEntered());
    ASSERT_TRUE(vwin::PostMessage(owner.window(), kNote, 1, 0));
    const std::vector<uint8_t> bytes = {7};
    ASSERT_TRUE(Write(fd, RequestBytes(owner.window(), kAnswer, bytes)));
    ASSERT_TRUE(vwin::PostMessage(owner.window(), kNote, 2, 0));

    const int elsewhere = ConnectToThisProcess();
    fds_.push_back(elsewhere);
    EXPECT_TRUE(IsAnswer(Ask(elsewhere, other.window(), kAnswer, bytes), peer::Checksum(bytes.data(), 1)))
        << "another thread's window is answered while this one is busy";

    g_gate.Open();
    EXPECT_TRUE(IsAnswer(ReadReply(fd), peer::Checksum(bytes.data(), 1)));
    ASSERT_TRUE(g_journal.AwaitSize(5));
    owner.Stop();
    other.Stop();
    const DWORD t = owner.threadId();
    EXPECT_EQ(g_journal.Take(), (std::vector<Entry>{{"posted 100", t},
                                                    {"copydata 1", other.threadId()},
                                                    {"copydata 1", t},
                                                    {"posted 1", t},
                                                    {"posted 2", t}}));
}

// What the owner cannot serve at once goes back to the connection's own thread, which answers
// it as before; the connection serves the next request either way.
TEST_F(OwnerReads, WhatTheOwnerCannotServeAtOnceIsAnsweredByTheReceiver) {
    Owner owner;
    Owner other;
    const HWND noWindow = vwin::MakeHandle(static_cast<uint32_t>(getpid()), vwin::kSerialMask - 1);
    std::vector<uint8_t> large(3 * 4096 + 5);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 3);
    const std::vector<uint8_t> small = {4, 5, 6};
    struct Case {
        const char *name;
        HWND to;
        const std::vector<uint8_t> &data;
        size_t firstPiece; // bytes written before the rest, 0: all at once
        DWORD answeredOn;  // 0: no window
    } cases[] = {
        {"a window of another thread", other.window(), small, 0, other.threadId()},
        {"larger than the reader's buffer", owner.window(), large, 0, owner.threadId()},
        {"arriving in two pieces", owner.window(), small, 20, owner.threadId()},
        {"for no window", noWindow, small, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = ParkedConnection(owner.window());
        const std::vector<uint8_t> bytes = RequestBytes(c.to, kAnswer, c.data);
        if (c.firstPiece > 0) {
            ASSERT_TRUE(vwin::detail::WriteFully(fd, bytes.data(), c.firstPiece));
            ASSERT_TRUE(
                vwin::detail::WriteFully(fd, bytes.data() + c.firstPiece, bytes.size() - c.firstPiece));
        } else {
            ASSERT_TRUE(Write(fd, bytes));
        }
        const Reply reply = ReadReply(fd);
        if (c.answeredOn == 0) {
            EXPECT_EQ(reply.status, ReplyStatus::kNoSuchWindow);
        } else {
            EXPECT_TRUE(IsAnswer(reply, peer::Checksum(c.data.data(), c.data.size())));
            EXPECT_EQ(g_journal.Take(), (std::vector<Entry>{{"copydata 1", c.answeredOn}}));
        }
        EXPECT_TRUE(IsAnswer(Ask(fd, owner.window(), kAnswer, small), peer::Checksum(small.data(), 3)));
        g_journal.Take();
        close(fd);
        fds_.pop_back();
        ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.Total() == 0; }));
    }
}

// A window destroyed while its request is handled, or before a waiting request is read, and a
// window whose thread ends: the request is answered (with the result, or as for no window) and
// the connection goes on serving other windows.
TEST_F(OwnerReads, AWindowThatGoesAwayLeavesTheConnectionWorking) {
    enum class Away { kInItsProcedure, kWhileTheRequestWaits, kWithItsThread };
    struct Case {
        const char *name;
        Away away;
    } cases[] = {
        {"destroyed by its procedure while it handles the request", Away::kInItsProcedure},
        {"destroyed while the request waits", Away::kWhileTheRequestWaits},
        {"with its thread, which ends", Away::kWithItsThread},
    };
    const std::vector<uint8_t> bytes = {9};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_gate.Reset();
        Owner owner;
        Owner other;
        const HWND window = owner.window();
        const int fd = ParkedConnection(window);
        switch (c.away) {
        case Away::kInItsProcedure:
            EXPECT_TRUE(IsAnswer(Ask(fd, window, kDestroySelf, bytes), 5));
            break;
        case Away::kWhileTheRequestWaits:
            ASSERT_TRUE(vwin::PostMessage(window, kNote, kNoteHoldThenDestroy, 0));
            ASSERT_TRUE(g_gate.AwaitEntered());
            ASSERT_TRUE(Write(fd, RequestBytes(window, kAnswer, bytes)));
            g_gate.Open();
            EXPECT_EQ(ReadReply(fd).status, ReplyStatus::kNoSuchWindow);
            break;
        case Away::kWithItsThread:
            owner.Stop();
            break;
        }
        EXPECT_EQ(Ask(fd, window, kAnswer, bytes).status, ReplyStatus::kNoSuchWindow);
        EXPECT_TRUE(IsAnswer(Ask(fd, other.window(), kAnswer, bytes), peer::Checksum(bytes.data(), 1)));
    }
}

// A peer that sends requests and reads none of the replies blocks no window's thread: the
// owner leaves a reply it cannot write at once to the connection's own thread.
TEST_F(OwnerReads, APeerThatReadsNoRepliesDoesNotBlockTheOwner) {
    Owner owner;
    const int fd = ParkedConnection(owner.window());
    // 64 bytes: the owner's reads of the stream end at a request's end, so it serves every one.
    const std::vector<uint8_t> request = RequestBytes(owner.window(), kAnswer, std::vector<uint8_t>(24));
    std::thread writer([&] {
        for (int i = 0; i < 20000 && Write(fd, request); ++i) {
        }
    });
    // The replies fill the socket: the connection's thread holds the connection, writing.
    EXPECT_TRUE(AwaitLoad([](const auto &load) { return load.parked == 0 && load.handling == 1; }));
    LRESULT result = 0;
    EXPECT_TRUE(vwin::SendMessageChecked(owner.window(), kNote, 1, 0, &result)) << "the owner still answers";
    shutdown(fd, SHUT_RDWR);
    writer.join();
}

} // namespace
