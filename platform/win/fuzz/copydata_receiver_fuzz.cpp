// Feeds arbitrary bytes to the WM_COPYDATA receiver as the stream of one connection. Every
// request that gets through must have been length-checked: its data is exactly cbData bytes,
// never more than the limit, and read only from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "copydata_protocol.h"
#include "vwin/win.h"

using namespace vwin::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
    size_t offset = 0;
    auto read = [&](uint8_t *buffer, size_t n) {
        if (n > size - offset) return false;
        std::memcpy(buffer, input + offset, n);
        offset += n;
        return true;
    };
    auto write = [](const uint8_t *, size_t n) { return n == kReplySize; };
    auto deliver = [](const RequestHeader &header, std::vector<uint8_t> &data) {
        if (header.cbData > vwin::kMaxCopyDataBytes || data.size() != header.cbData) std::abort();
        Reply reply;
        reply.result = static_cast<int64_t>(data.size());
        return reply;
    };
    ServeRequests(read, write, deliver);
    return 0;
}
