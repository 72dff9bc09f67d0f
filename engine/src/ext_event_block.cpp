// Making, reading and releasing external event blocks and service call blocks.
#include <climits>
#include <cstring>
#include <new>

#include "ext_event.h"
#include "internal.h"

namespace kelvane {
namespace {

// Copied bytewise, so the block needs no int alignment; the value keeps the host's byte order,
// which GetInt expects.
void PutInt(uint8_t *at, int32_t value) {
    std::memcpy(at, &value, sizeof value);
}
int32_t GetInt(const uint8_t *at) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

uint8_t *NewBlock(int headerSize, const void *data, int dataSize) {
    // Subtracting keeps the check itself from overflowing: with a 12-byte header, the largest
    // dataSize accepted is INT_MAX - 12.
    if (dataSize < 0 || dataSize > INT_MAX - headerSize) return nullptr;
    // Value-initialised: a block without data carries zeros, not what the heap held.
    uint8_t *block = new (std::nothrow) uint8_t[static_cast<size_t>(headerSize + dataSize)]();
    if (block != nullptr && data != nullptr && dataSize > 0) std::memcpy(block + headerSize, data, dataSize);
    return block;
}

} // namespace

// Five data bytes give a 17-byte block: id at 0, size at 4, tag at 8, data from 12.
uint8_t *NewExtEventBlock(int eventId, const void *data, int dataSize, int tag) {
    uint8_t *block = NewBlock(kExtEventHeaderSize, data, dataSize);
    if (block != nullptr) {
        PutInt(block, eventId);
        PutInt(block + 4, dataSize);
        PutInt(block + 8, tag);
    }
    return block;
}

// Data starts at 8, where an event block keeps its tag, so EventFromExtBlock cannot read this
// layout.
uint8_t *NewServiceCallBlock(int serviceId, const void *data, int dataSize) {
    uint8_t *block = NewBlock(kServiceCallHeaderSize, data, dataSize);
    if (block != nullptr) {
        PutInt(block, serviceId);
        PutInt(block + 4, dataSize);
    }
    return block;
}

// Array delete matches NewBlock's array new; null is harmless.
void FreeBlock(void *block) {
    delete[] static_cast<uint8_t *>(block);
}

// The event points into the block, which must outlive it; DefaultDelExtEvent steps back from data1
// to free it. On nullptr the caller still owns the block.
SME_EVENT_T *EventFromExtBlock(uint8_t *block) {
    SME_EVENT_T *pEvent = SmeCreatePtrEvent(GetInt(block), block + kExtEventHeaderSize,
                                            static_cast<uint32_t>(GetInt(block + 4)), 1, nullptr);
    if (pEvent != nullptr) {
        pEvent->extTag = GetInt(block + 8);
        pEvent->origin = SME_EVENT_ORIGIN_EXTERNAL;
    }
    return pEvent;
}

} // namespace kelvane
