// The remote API's wire format: frames of a 4-byte little-endian length and a payload, read
// and written on a connected socket. A time-out bounds the whole call, however the bytes come
// in (a negative one waits without limit). Every length that comes from the peer is
// checked against a limit before anything is allocated.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::rapi {

using Bytes = std::vector<uint8_t>;
using Milliseconds = std::chrono::milliseconds;

// Frames larger than this are refused: requests are a library name, a function name and a
// small input block.
constexpr uint32_t kMaxFrameSize = 64 * 1024;

enum class IoResult { Ok, TimedOut, Closed, Error, TooLarge };

// Writes all bytes; false when the peer went away or the socket failed.
bool WriteAll(int fd, const void *data, size_t size);
// Reads exactly size bytes within timeout.
IoResult ReadExactly(int fd, void *data, size_t size, Milliseconds timeout);
// Reads what arrives within timeout, at most size bytes; 0 on time-out; -1 when closed or failed.
long ReadSome(int fd, void *data, size_t size, Milliseconds timeout);

bool WriteFrame(int fd, const Bytes &payload);
// Reads one frame, length and payload, within timeout.
IoResult ReadFrame(int fd, Bytes &payload, Milliseconds timeout, uint32_t maxSize = kMaxFrameSize);

// Little-endian building and parsing of frame payloads.
class FrameWriter {
  public:
    FrameWriter &U32(uint32_t value);
    FrameWriter &I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    FrameWriter &Text(const std::string &text); // length-prefixed
    FrameWriter &Blob(const Bytes &blob);       // length-prefixed
    FrameWriter &Raw(const void *data, size_t size);
    const Bytes &Payload() const { return bytes_; }

  private:
    Bytes bytes_;
};

class FrameReader {
  public:
    explicit FrameReader(const Bytes &bytes) : bytes_(bytes) {}
    std::optional<uint32_t> U32();
    std::optional<int32_t> I32();
    std::optional<std::string> Text(uint32_t maxSize);
    std::optional<Bytes> Blob(uint32_t maxSize);
    bool Raw(void *data, size_t size);
    bool AtEnd() const { return offset_ == bytes_.size(); }

  private:
    const Bytes &bytes_;
    size_t offset_ = 0;
};

} // namespace velmora::rapi
