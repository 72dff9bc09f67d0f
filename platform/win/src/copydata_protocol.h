// The bytes of a cross-process WM_COPYDATA: the sender writes a request header and the data,
// the receiver answers with a reply. Both ends run on one machine, so numbers are in the
// machine's byte order; fields have fixed widths so that 32-bit and 64-bit processes agree.
//
// Request (40 bytes, then cbData bytes of data):
//   0 u32 magic 'VWCD'   4 u32 version (1)   8 u64 window handle   16 u64 wParam
//  24 u64 dwData        32 u32 cbData       36 u32 reserved (0)
// Reply (16 bytes):
//   0 u32 magic 'VWCR'   4 u32 status        8 i64 the procedure's result
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "vwin/win_types.h"

namespace vwin::detail {

constexpr uint32_t kRequestMagic = 0x44435756; // "VWCD"
constexpr uint32_t kReplyMagic = 0x52435756;   // "VWCR"
constexpr uint32_t kProtocolVersion = 1;
constexpr size_t kRequestHeaderSize = 40;
constexpr size_t kReplySize = 16;

enum class ReplyStatus : uint32_t {
    kHandled = 0,
    kNoSuchWindow = 1, // dead handle, or a handle of another process
    kNotDelivered = 2, // the window's thread ended before handling it
};

struct RequestHeader {
    uint64_t hwnd = 0;
    uint64_t wParam = 0;
    uint64_t dwData = 0;
    uint32_t cbData = 0;
};

struct Reply {
    ReplyStatus status = ReplyStatus::kHandled;
    int64_t result = 0;
};

void EncodeRequestHeader(const RequestHeader &header, uint8_t (&bytes)[kRequestHeaderSize]);
// False for a wrong magic or version, a nonzero reserved field or a length over the limit.
bool DecodeRequestHeader(const uint8_t (&bytes)[kRequestHeaderSize], RequestHeader *header);
void EncodeReply(const Reply &reply, uint8_t (&bytes)[kReplySize]);
// False for a wrong magic or an unknown status.
bool DecodeReply(const uint8_t (&bytes)[kReplySize], Reply *reply);

// Where a connection stands with its current request: waiting for the first byte of one, in
// the middle of one (header or data), or having it handled.
enum class FrameStage { kIdle, kArriving, kHandling };

// The data of a request is read in pieces that grow with what has arrived, starting here: a
// header that announces a large length commits no more than this before the data comes.
constexpr size_t kFirstDataPiece = 64 * 1024;

// The receiving end of one connection, apart from the socket: reads requests until the stream
// ends or breaks the protocol, hands each to deliver and writes its reply.
//   read(buffer, n): fills exactly n bytes, false at the end of the stream or on an error;
//   write(buffer, n): false on an error;
//   stage(s): told each time the connection moves to another stage (may be empty).
using ReadExact = std::function<bool(uint8_t *buffer, size_t n)>;
using WriteAll = std::function<bool(const uint8_t *buffer, size_t n)>;
using Deliver = std::function<Reply(const RequestHeader &header, std::vector<uint8_t> &data)>;
using StageChange = std::function<void(FrameStage stage)>;
void ServeRequests(const ReadExact &read, const WriteAll &write, const Deliver &deliver,
                   const StageChange &stage = nullptr);

} // namespace vwin::detail
