// WM_COPYDATA to a window of another process, and what the receiver does with bad input.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "copydata.h"
#include "copydata_protocol.h"
#include "peer_process.h"
#include "peer_protocol.h"
#include "socket_io.h"
#include "vtesting/temp_folder.h"
#include "vwin/handle.h"
#include "vwin/win.h"

namespace {

using vwin::detail::RequestHeader;

// Answers WM_COPYDATA with the checksum of the bytes it was handed, so a test can tell from the
// result alone that the bytes arrived intact. It serves local_ and also the RawReceiver target
// window, since both are of class "Local".
LRESULT LocalProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto *copy = reinterpret_cast<COPYDATASTRUCT *>(lParam);
        return peer::Checksum(copy->lpData, copy->cbData);
    }
    return vwin::DefWindowProc(hWnd, message, wParam, lParam);
}

// A window in this process (which starts its receiver) and a serving peer process.
class CopyData : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS cls{0, LocalProc, "Local"};
        vwin::RegisterClass(&cls);
        local_ = vwin::CreateWindow("Local");
        ASSERT_NE(local_, nullptr);
    }
    void TearDown() override { vwin::DestroyWindow(local_); }

    // Wraps the bytes in a COPYDATASTRUCT and sends it with local_ as wParam, which gives the
    // receiving side a window to send back to. An empty vector becomes a null pointer with length
    // 0, a valid pair. The return value is the window's result and *handled tells whether the send
    // succeeded.
    LRESULT Send(HWND to, ULONG_PTR what, const std::vector<uint8_t> &bytes, BOOL *handled) {
        COPYDATASTRUCT copy{what, static_cast<DWORD>(bytes.size()),
                            bytes.empty() ? nullptr : const_cast<uint8_t *>(bytes.data())};
        // A value no test expects. Tests of failed sends expect 0, which they can only get if the
        // call itself overwrites this.
        LRESULT result = -99;
        *handled = vwin::SendMessageChecked(to, WM_COPYDATA, reinterpret_cast<WPARAM>(local_),
                                            reinterpret_cast<LPARAM>(&copy), &result);
        return result;
    }

    HWND local_ = nullptr;
};

TEST_F(CopyData, BytesReachTheOtherProcessAndItsResultComesBack) {
    peer::Process server({"serve"});
    ASSERT_TRUE(server.Started());
    // The serving peer writes its window handle as the first line of its output. ReadLine
    // therefore also waits until the peer has a window to send to.
    HWND remote = vwin::HandleFromText(server.ReadLine().c_str());
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(vwin::HandleProcessId(remote), static_cast<uint32_t>(server.Pid()));
    EXPECT_TRUE(vwin::IsWindow(remote));

    // One MiB with a repeating pattern: byte 37 is 259 mod 256 = 3. As 7 is odd, all 256 byte
    // values occur in each run of 256.
    std::vector<uint8_t> big(1 << 20);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    const std::vector<std::vector<uint8_t>> payloads = {{}, {1, 2, 3}, big};
    for (const auto &bytes : payloads) {
        BOOL handled = FALSE;
        EXPECT_EQ(Send(remote, peer::kChecksum, bytes, &handled), peer::Checksum(bytes.data(), bytes.size()));
        EXPECT_TRUE(handled) << bytes.size();
    }
}

TEST_F(CopyData, TheReceiverMaySendBackWhileTheSenderWaits) {
    peer::Process server({"serve"});
    HWND remote = vwin::HandleFromText(server.ReadLine().c_str());
    ASSERT_NE(remote, nullptr);
    BOOL handled = FALSE;
    std::vector<uint8_t> bytes = {9, 9};
    // The expected result is one more than the plain checksum of the two bytes, so a peer that
    // only answered as for kChecksum would fail here.
    EXPECT_EQ(Send(remote, peer::kCallBack, bytes, &handled), peer::Checksum(bytes.data(), 2) + 1);
    EXPECT_TRUE(handled);
}

TEST_F(CopyData, ASendToAProcessThatHasGoneFailsAtOnce) {
    // Declared outside the block because the handle has to outlive the process it names.
    HWND remote;
    {
        peer::Process server({"serve"});
        remote = vwin::HandleFromText(server.ReadLine().c_str());
        ASSERT_NE(remote, nullptr);
        BOOL handled = FALSE;
        EXPECT_EQ(Send(remote, peer::kQuit, {}, &handled), 77); // keeps the connection for later
        EXPECT_TRUE(handled) << "error " << vwin::GetLastError();
        // Waiting here makes sure the process has ended before the handle is tried again. Without
        // it the checks below could still meet a live peer.
        EXPECT_EQ(WEXITSTATUS(server.Wait()), 0);
    }
    EXPECT_FALSE(vwin::IsWindow(remote));
    BOOL handled = TRUE;
    // The earlier send left a connection to the peer behind, so this one has to notice that the
    // other end is gone, report 0 and not wait for an answer.
    EXPECT_EQ(Send(remote, peer::kChecksum, {1}, &handled), 0);
    EXPECT_FALSE(handled);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorPeerUnreachable);
}

TEST_F(CopyData, AReceiverThatDiesWhileHandlingReleasesTheSender) {
    peer::Process server({"serve"});
    HWND remote = vwin::HandleFromText(server.ReadLine().c_str());
    ASSERT_NE(remote, nullptr);
    BOOL handled = TRUE;
    EXPECT_EQ(Send(remote, peer::kDie, {1, 2}, &handled), 0);
    EXPECT_FALSE(handled);
    // Exit code 3, unlike the 0 after kQuit, shows that the peer ended by way of kDie and not by
    // an orderly quit.
    EXPECT_EQ(WEXITSTATUS(server.Wait()), 3);
}

TEST_F(CopyData, OnlyCopyDataCrossesAndOnlyWithSoundArguments) {
    peer::Process server({"serve"});
    HWND remote = vwin::HandleFromText(server.ReadLine().c_str());
    ASSERT_NE(remote, nullptr);
    // Other messages are refused with kErrorCrossProcess even though the peer is alive and its
    // window exists. The same holds for posting below.
    EXPECT_FALSE(vwin::SendMessageChecked(remote, WM_USER, 0, 0, nullptr));
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorCrossProcess);
    EXPECT_FALSE(vwin::PostMessage(remote, WM_USER, 0, 0));
    EXPECT_FALSE(vwin::SendMessageChecked(remote, WM_COPYDATA, 0, 0, nullptr)) << "no COPYDATASTRUCT";
    // Five bytes announced with a null pointer contradict each other, unlike the null pointer with
    // length 0 that Send uses for an empty payload. The sender's side rejects this as an invalid
    // parameter.
    COPYDATASTRUCT noBytes{peer::kChecksum, 5, nullptr};
    EXPECT_FALSE(
        vwin::SendMessageChecked(remote, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&noBytes), nullptr));
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorInvalidParameter);
    // A window serial the peer never made.
    HWND unknown = vwin::MakeHandle(static_cast<uint32_t>(server.Pid()), 0x3FE);
    BOOL handled = TRUE;
    // The process identifier is real, so the peer can be reached and the error is
    // kErrorInvalidWindow. An unreachable process gives kErrorPeerUnreachable instead, and callers
    // can tell the two apart.
    Send(unknown, peer::kChecksum, {1}, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorInvalidWindow);
}

TEST_F(CopyData, AProcessWithoutReceiverIsUnreachable) {
    // Process 1 runs, but has no socket of ours; the largest identifier names no process.
    EXPECT_FALSE(vwin::IsWindow(vwin::MakeHandle(0xFFFFFFFFu, 1)));
    HWND foreign = vwin::MakeHandle(1, 1);
    EXPECT_FALSE(vwin::IsWindow(foreign));
    BOOL handled = TRUE;
    // The error is the same as for a peer that has ended: whether the process runs makes no
    // difference when no receiver answers for it.
    Send(foreign, peer::kChecksum, {1}, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(vwin::GetLastError(), vwin::kErrorPeerUnreachable);
}

TEST_F(CopyData, TheSocketFolderIsPrivate) {
    struct stat info {};
    // The folder and the socket exist by now because SetUp made a window, which starts the
    // receiver.
    ASSERT_EQ(stat((vtesting::ProcessTestHome() + "/win").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(vwin::detail::SocketPath(static_cast<uint32_t>(getpid())).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
}

// Talks to this process's own receiver with hand-made bytes. The target window lives on a
// thread of its own that runs a message loop, since this thread waits in plain socket reads.
class RawReceiver : public CopyData {
  protected:
    // Builds on the base fixture, then starts the owner thread and connects to the receiver. The
    // window is created on the owner thread itself, since a window's messages go to the thread
    // that made it.
    void SetUp() override {
        CopyData::SetUp();
        std::promise<HWND> made;
        owner_ = std::thread([&made] {
            made.set_value(vwin::CreateWindow("Local"));
            MSG msg;
            // Ends when GetMessage returns 0, which the WM_QUIT posted by TearDown brings about,
            // or a negative error. TearDown's join depends on this loop ending.
            while (vwin::GetMessage(&msg) > 0)
                vwin::DispatchMessage(&msg);
        });
        // Blocks until the owner thread has created the window, so that target_ is set before a
        // test puts it in a header.
        target_ = made.get_future().get();
        ownerThread_ = vwin::GetWindowThreadProcessId(target_, nullptr);
        fd_ = Connect();
        ASSERT_GE(fd_, 0);
    }
    // Opens a new connection to this process's receiver and returns its descriptor, which the
    // caller must close, or -1. A successful connect only means that the connection is queued at
    // the listening socket. Tests that depend on the receiver having taken it up use AwaitLoad.
    static int Connect() {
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
    // The thread has to be joined before the fixture is destroyed, as destroying a joinable
    // std::thread ends the program. The base part goes last, in the reverse order of SetUp.
    void TearDown() override {
        close(fd_);
        vwin::PostThreadMessage(ownerThread_, WM_QUIT, 0, 0);
        owner_.join();
        CopyData::TearDown();
    }
    // Sends the header alone, on fd_ unless another descriptor is given. The caller writes the
    // data separately, so a test can announce a length in cbData that does not match what follows.
    void WriteHeader(const RequestHeader &header, int fd = -1) {
        uint8_t bytes[vwin::detail::kRequestHeaderSize];
        vwin::detail::EncodeRequestHeader(header, bytes);
        ASSERT_TRUE(vwin::detail::WriteFully(fd < 0 ? fd_ : fd, bytes, sizeof bytes));
    }
    // The receiver's answer; false when it closed the connection instead.
    bool ReadReply(vwin::detail::Reply *reply, int fd = -1) {
        // Decodes only after a whole reply has been read. A stream that ends early and bytes that
        // do not decode both give false.
        uint8_t bytes[vwin::detail::kReplySize];
        return vwin::detail::ReadFully(fd < 0 ? fd_ : fd, bytes, sizeof bytes) &&
               vwin::detail::DecodeReply(bytes, reply);
    }
    // Waits up to ten seconds for the receiver's connections to be as wanted.
    static bool AwaitLoad(const std::function<bool(const vwin::detail::ReceiverLoad &)> &wanted) {
        // Real time, not the layer's clock, so the limit still works while a test holds a
        // ManualClock that stands still.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!wanted(vwin::detail::CurrentReceiverLoad())) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // True when the receiver closes fd (within ten seconds).
    static bool ClosedByReceiver(int fd) {
        pollfd p{fd, POLLIN, 0};
        uint8_t byte;
        // At the end of the stream poll reports the descriptor readable and recv returns 0, or an
        // error after a reset. If recv yields a byte, the receiver has sent something and the
        // answer is false, as it is when poll times out.
        return poll(&p, 1, 10000) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
    }
    // Sends a request without data to the target window and checks that it was handled, which
    // shows that the connection is still being served.
    bool Answered(int fd) {
        RequestHeader header;
        header.hwnd = reinterpret_cast<uintptr_t>(target_);
        WriteHeader(header, fd);
        vwin::detail::Reply reply;
        return ReadReply(&reply, fd) && reply.status == vwin::detail::ReplyStatus::kHandled;
    }
    int fd_ = -1;
    std::thread owner_;
    HWND target_ = nullptr;
    DWORD ownerThread_ = 0;
};

TEST_F(RawReceiver, AnswersAWellFormedRequest) {
    RequestHeader header;
    header.hwnd = reinterpret_cast<uintptr_t>(target_);
    header.cbData = 2;
    WriteHeader(header);
    uint8_t data[2] = {5, 6};
    ASSERT_TRUE(vwin::detail::WriteFully(fd_, data, 2));
    vwin::detail::Reply reply;
    ASSERT_TRUE(ReadReply(&reply));
    EXPECT_EQ(reply.status, vwin::detail::ReplyStatus::kHandled);
    EXPECT_EQ(reply.result, peer::Checksum(data, 2));
}

TEST_F(RawReceiver, RefusesAHandleOfAnotherProcess) {
    RequestHeader header;
    // A well-formed header whose handle carries the next process identifier. The receiver answers
    // it with a status; only malformed headers and broken streams cost the sender its connection.
    header.hwnd = reinterpret_cast<uintptr_t>(vwin::MakeHandle(static_cast<uint32_t>(getpid()) + 1, 1));
    WriteHeader(header);
    vwin::detail::Reply reply;
    ASSERT_TRUE(ReadReply(&reply));
    EXPECT_EQ(reply.status, vwin::detail::ReplyStatus::kNoSuchWindow);
}

TEST_F(RawReceiver, ClosesTheConnectionOnALengthOverTheLimit) {
    RequestHeader header;
    header.hwnd = reinterpret_cast<uintptr_t>(target_);
    // One byte over the limit, with no data following: the receiver has to refuse on the header
    // alone, without waiting for the announced bytes.
    header.cbData = vwin::kMaxCopyDataBytes + 1;
    WriteHeader(header);
    vwin::detail::Reply reply;
    EXPECT_FALSE(ReadReply(&reply));
}

TEST_F(RawReceiver, ClosesTheConnectionOnGarbage) {
    // A full header's worth of bytes, so the receiver has all it needs to judge and is not still
    // waiting for the rest.
    uint8_t garbage[vwin::detail::kRequestHeaderSize];
    std::memset(garbage, 0xAB, sizeof garbage);
    ASSERT_TRUE(vwin::detail::WriteFully(fd_, garbage, sizeof garbage));
    vwin::detail::Reply reply;
    EXPECT_FALSE(ReadReply(&reply));
}

TEST_F(RawReceiver, AShortRequestNeitherHangsTheReceiverNorReachesTheWindow) {
    RequestHeader header;
    header.hwnd = reinterpret_cast<uintptr_t>(target_);
    header.cbData = 100;
    WriteHeader(header);
    uint8_t part[10] = {};
    ASSERT_TRUE(vwin::detail::WriteFully(fd_, part, sizeof part));
    // Ends only the sending direction. The receiver sees the stream stop after 10 of 100 bytes,
    // while this side can still read and so observe that no reply comes.
    shutdown(fd_, SHUT_WR);
    vwin::detail::Reply reply;
    EXPECT_FALSE(ReadReply(&reply));
    // The receiver still serves other connections.
    int other = Connect();
    ASSERT_GE(other, 0);
    // The same header becomes a complete request once it announces no data.
    header.cbData = 0;
    WriteHeader(header, other);
    ASSERT_TRUE(ReadReply(&reply, other));
    EXPECT_EQ(reply.status, vwin::detail::ReplyStatus::kHandled);
    close(other);
}

// A request that stops half-way, in its header or in its data, holds its connection only until
// its time is up on the layer's clock.
TEST_F(RawReceiver, ARequestThatStopsHalfWayIsDroppedWhenItsTimeIsUp) {
    // The clock goes before anything is sent that would make the receiver's threads read it.
    auto clock = std::make_unique<vwin::ManualClock>(100);
    struct Case {
        const char *name;
        // How much of each part is really sent. The first case stops after 10 bytes of the header,
        // the second sends the whole header and 30 of the 100 data bytes.
        size_t headerBytes, dataBytes;
    } cases[] = {{"in the header", 10, 0}, {"in the data", vwin::detail::kRequestHeaderSize, 30}};
    for (const Case &c : cases) {
        int fd = Connect();
        ASSERT_GE(fd, 0);
        RequestHeader header;
        header.hwnd = reinterpret_cast<uintptr_t>(target_);
        header.cbData = 100;
        std::vector<uint8_t> bytes(vwin::detail::kRequestHeaderSize + header.cbData, 7);
        uint8_t headerBytes[vwin::detail::kRequestHeaderSize];
        vwin::detail::EncodeRequestHeader(header, headerBytes);
        std::memcpy(bytes.data(), headerBytes, sizeof headerBytes);
        ASSERT_TRUE(vwin::detail::WriteFully(fd, bytes.data(), c.headerBytes + c.dataBytes));
        // The receiver must have noted the request before the clock moves. Otherwise it could take
        // the advanced time as the start, and the timeout would never pass on a clock that only
        // moves by hand.
        ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.arriving == 1; })) << c.name;
        clock->Advance(vwin::detail::kFrameTimeoutMs);
        EXPECT_TRUE(ClosedByReceiver(fd)) << c.name;
        close(fd);
    }
    clock.reset();
    // fd_ stayed open without a byte sent while the clock advanced by two timeouts, so the limit
    // applies to requests under way and not to idle connections.
    EXPECT_TRUE(Answered(fd_)) << "the idle connection is served as before";
}

// At most kMaxReceiverConnections are served: the longest idle makes room for a newcomer, and
// while every place is taken by a request under way, newcomers are turned away.
TEST_F(RawReceiver, ConnectionsAreBounded) {
    using vwin::detail::kMaxReceiverConnections;
    // The clock goes before anything is sent that would make the receiver's threads read it.
    auto clock = std::make_unique<vwin::ManualClock>(100);
    // The fixture's own connection would count towards the load. Setting fd_ to -1 keeps TearDown
    // from closing a descriptor number that has since been reused.
    close(fd_);
    fd_ = -1;
    ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.Total() == 0; }));
    int first = Connect();
    // Only once it is counted as idle has its waiting time begun, at 100 on the clock. The others
    // begin at 101, which makes the choice of the longest idle unambiguous.
    ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.idle == 1; }));
    clock->Advance(1); // the first has now waited longest
    std::vector<int> others;
    // Together with the first this is one connection more than the limit, so exactly one has to
    // give way.
    for (size_t i = 0; i < kMaxReceiverConnections; ++i) {
        others.push_back(Connect());
        ASSERT_GE(others.back(), 0);
    }
    EXPECT_TRUE(ClosedByReceiver(first)) << "the longest idle made room";
    close(first);
    ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.idle == int(kMaxReceiverConnections); }));
    EXPECT_TRUE(Answered(others.back()));

    // A single byte begins a request that stays incomplete, which turns each idle connection into
    // an arriving one that may not be displaced.
    for (int fd : others)
        ASSERT_TRUE(vwin::detail::WriteFully(fd, reinterpret_cast<const uint8_t *>("V"), 1));
    ASSERT_TRUE(AwaitLoad([](const auto &load) { return load.arriving == int(kMaxReceiverConnections); }));
    int turnedAway = Connect();
    EXPECT_TRUE(ClosedByReceiver(turnedAway));
    close(turnedAway);

    // The clock has stood still since the single bytes were sent, so all these requests run out of
    // time together and free their places for the later connection.
    clock->Advance(vwin::detail::kFrameTimeoutMs);
    for (int fd : others) {
        EXPECT_TRUE(ClosedByReceiver(fd));
        close(fd);
    }
    clock.reset();
    int later = Connect();
    EXPECT_TRUE(Answered(later));
    close(later);
}

// The receiver's reader looks for bytes without blocking before it sleeps: whatever the pieces
// the stream arrives in, it hands out exactly the bytes sent, and false once the stream ends.
TEST(CopyDataReader, ReadsAStreamArrivingInPiecesAndStopsAtItsEnd) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    std::vector<uint8_t> sent(10000);
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<uint8_t>(i * 7);
    // The pieces add up to 10000, and so do the sizes read below, but their borders differ. The
    // first read of 40 needs the pieces of 1 and 39; the read of 4096 takes the 37 bytes left of
    // the 56, all 4000, and 59 of the 5000.
    const size_t pieces[] = {1, 39, 56, 4000, 5000, 904}; // small, over a buffer, the rest
    // Writing happens on a thread of its own because a write can block once the socket's buffer is
    // full, until the reader takes bytes out.
    std::thread writer([&] {
        size_t at = 0;
        for (size_t piece : pieces) {
            ASSERT_TRUE(vwin::detail::WriteFully(pair[1], sent.data() + at, piece));
            at += piece;
        }
        close(pair[1]);
    });
    vwin::detail::BufferedReader reader(pair[0]);
    const size_t reads[] = {40, 16, 3, 4096, 5845};
    std::vector<uint8_t> got;
    for (size_t n : reads) {
        std::vector<uint8_t> part(n);
        ASSERT_TRUE(reader.Read(part.data(), n)) << n;
        got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, sent);
    uint8_t more;
    // Exactly the 10000 bytes have been consumed and the writer closes its end, so one byte more
    // must give false and not block for good.
    EXPECT_FALSE(reader.Read(&more, 1));
    writer.join();
    close(pair[0]);
}

// The data buffer grows with the bytes that come, not with the length a header announces.
TEST(CopyDataProtocol, TheDataBufferGrowsWithWhatArrives) {
    struct Case {
        // The first case announces the largest allowed length but sends 100 bytes, so nothing may
        // be delivered. The second sends all it announces and must arrive whole, however often the
        // buffer grew.
        uint32_t announced;
        size_t sent;
        bool delivered;
    } cases[] = {{vwin::kMaxCopyDataBytes, 100, false}, {300000, 300000, true}};
    for (const Case &c : cases) {
        RequestHeader header;
        header.cbData = c.announced;
        std::vector<uint8_t> stream(vwin::detail::kRequestHeaderSize + c.sent);
        uint8_t headerBytes[vwin::detail::kRequestHeaderSize];
        vwin::detail::EncodeRequestHeader(header, headerBytes);
        std::memcpy(stream.data(), headerBytes, sizeof headerBytes);
        for (size_t i = 0; i < c.sent; ++i)
            stream[sizeof headerBytes + i] = static_cast<uint8_t>(i * 13);
        size_t at = 0, largestRead = 0;
        // Stands in for the socket: it gives all n bytes or, when fewer are left, false as at the
        // end of a stream. Recording the largest n shows how much room ServeRequests made before
        // the bytes were there.
        auto read = [&](uint8_t *buffer, size_t n) {
            largestRead = std::max(largestRead, n);
            if (n > stream.size() - at) return false;
            std::memcpy(buffer, stream.data() + at, n);
            at += n;
            return true;
        };
        bool delivered = false;
        auto deliver = [&](const RequestHeader &, std::vector<uint8_t> &data) {
            delivered = std::equal(data.begin(), data.end(), stream.begin() + sizeof headerBytes) &&
                        data.size() == c.sent;
            return vwin::detail::Reply{};
        };
        // Replies are accepted and dropped. The call returns when read first gives false, which
        // after a delivered request happens at the next header.
        vwin::detail::ServeRequests(
            read, [](const uint8_t *, size_t) { return true; }, deliver);
        EXPECT_EQ(delivered, c.delivered) << c.announced;
        // Never more at once than had come, or the first piece.
        EXPECT_LE(largestRead, std::max(vwin::detail::kFirstDataPiece, c.sent)) << c.announced;
    }
}

TEST(CopyDataProtocol, HeaderChecks) {
    struct Case {
        const char *name;
        // Where in the encoded header the four bytes of value are written. Each case changes one
        // field of an otherwise valid header, so a refusal can be put down to that field.
        size_t offset;
        uint32_t value;
        bool valid;
    } cases[] = {
        {"as encoded", 0, vwin::detail::kRequestMagic, true},
        {"wrong magic", 0, 0x12345678, false},
        {"wrong version", 4, 2, false},
        {"reserved set", 36, 1, false},
        {"length at the limit", 32, vwin::kMaxCopyDataBytes, true},
        {"length over the limit", 32, vwin::kMaxCopyDataBytes + 1, false},
        {"largest length", 32, 0xFFFFFFFFu, false},
    };
    for (const Case &c : cases) {
        uint8_t bytes[vwin::detail::kRequestHeaderSize];
        vwin::detail::EncodeRequestHeader(RequestHeader{}, bytes);
        // Copies in the machine's byte order. The "as encoded" case writes the magic over itself
        // and must still decode, which confirms that the encoded form uses the same order.
        std::memcpy(bytes + c.offset, &c.value, 4);
        RequestHeader decoded;
        EXPECT_EQ(vwin::detail::DecodeRequestHeader(bytes, &decoded), c.valid) << c.name;
    }
}

} // namespace
