// Encoding, decoding and serving the cross-process WM_COPYDATA protocol.
#include "copydata_protocol.h"

#include <algorithm>
#include <cstring>

#include "vwin/win.h"

namespace vwin::detail {
namespace {

// Copied with memcpy because a byte buffer promises no alignment for T. Callers name T explicitly,
// so the width on the wire doesn't follow the argument's type.
template <typename T> void Put(uint8_t *at, T value) {
    std::memcpy(at, &value, sizeof value);
}
template <typename T> T Get(const uint8_t *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Reads size bytes of data, growing the buffer only as far as the bytes have come, at most
// doubling it each time.
bool ReadData(const ReadExact &read, size_t size, std::vector<uint8_t> &data) {
    // Keeps the capacity, so later requests on the connection reuse the memory. A size of 0 skips
    // the loop and succeeds with empty data.
    data.clear();
    while (data.size() < size) {
        const size_t at = data.size();
        // For 200000 bytes the pieces are 65536, 65536 and 68928: the floor first, then as much as
        // is already there, then the rest.
        const size_t piece = std::min(size - at, std::max(kFirstDataPiece, at));
        data.resize(at + piece);
        if (!read(data.data() + at, piece)) return false;
    }
    return true;
}

} // namespace

void EncodeRequestHeader(const RequestHeader &header, uint8_t (&bytes)[kRequestHeaderSize]) {
    Put<uint32_t>(bytes + 0, kRequestMagic);
    Put<uint32_t>(bytes + 4, kProtocolVersion);
    Put<uint64_t>(bytes + 8, header.hwnd);
    Put<uint64_t>(bytes + 16, header.wParam);
    Put<uint64_t>(bytes + 24, header.dwData);
    Put<uint32_t>(bytes + 32, header.cbData);
    // DecodeRequestHeader refuses anything but 0 here.
    Put<uint32_t>(bytes + 36, 0);
}

bool DecodeRequestHeader(const uint8_t (&bytes)[kRequestHeaderSize], RequestHeader *header) {
    if (Get<uint32_t>(bytes + 0) != kRequestMagic || Get<uint32_t>(bytes + 4) != kProtocolVersion ||
        Get<uint32_t>(bytes + 36) != 0) {
        return false;
    }
    header->hwnd = Get<uint64_t>(bytes + 8);
    header->wParam = Get<uint64_t>(bytes + 16);
    header->dwData = Get<uint64_t>(bytes + 24);
    header->cbData = Get<uint32_t>(bytes + 32);
    // The fields are already filled in when the length is refused, so use the header only after
    // true. This check bounds what ReadData may allocate.
    return header->cbData <= kMaxCopyDataBytes;
}

void EncodeReply(const Reply &reply, uint8_t (&bytes)[kReplySize]) {
    Put<uint32_t>(bytes + 0, kReplyMagic);
    Put<uint32_t>(bytes + 4, static_cast<uint32_t>(reply.status));
    Put<int64_t>(bytes + 8, reply.result);
}

bool DecodeReply(const uint8_t (&bytes)[kReplySize], Reply *reply) {
    const uint32_t status = Get<uint32_t>(bytes + 4);
    // Checked before the cast, against the last enumerator: a status added after it is refused
    // until this bound moves.
    if (Get<uint32_t>(bytes + 0) != kReplyMagic ||
        status > static_cast<uint32_t>(ReplyStatus::kNotDelivered)) {
        return false;
    }
    reply->status = static_cast<ReplyStatus>(status);
    reply->result = Get<int64_t>(bytes + 8);
    return true;
}

void ServeRequests(const ReadExact &read, const WriteAll &write, const Deliver &deliver,
                   const StageChange &stage) {
    auto enter = [&stage](FrameStage next) {
        if (stage) stage(next);
    };
    std::vector<uint8_t> data;
    for (;;) {
        // The receiver's callback may park the connection here and return only once it is back, so
        // this must come before the first read.
        enter(FrameStage::kIdle);
        uint8_t headerBytes[kRequestHeaderSize];
        RequestHeader header;
        // One byte is read alone so that waiting between requests stays kIdle; the frame time-out
        // covers only kArriving.
        if (!read(headerBytes, 1)) return;
        enter(FrameStage::kArriving);
        if (!read(headerBytes + 1, sizeof headerBytes - 1) || !DecodeRequestHeader(headerBytes, &header))
            return;
        if (!ReadData(read, header.cbData, data)) return;
        enter(FrameStage::kHandling);
        uint8_t replyBytes[kReplySize];
        // The receiver counts a reply as begun in deliver and ended in write, so nothing may
        // return between the two.
        EncodeReply(deliver(header, data), replyBytes);
        if (!write(replyBytes, sizeof replyBytes)) return;
    }
}

} // namespace vwin::detail
