// External event blocks and service call blocks: the copied data that travels in a thread's or
// window's message queue, and the event the receiving thread makes of it.
#pragma once

#include <cstdint>

#include "sme.h"

namespace kelvane {

// Header sizes: {event id, data size, tag} and {service id, data size}.
constexpr int kExtEventHeaderSize = 12;
constexpr int kServiceCallHeaderSize = 8;

// A new block holding the header and dataSize bytes of data (zeros when data is NULL).
// nullptr for a negative size, a size whose block would not fit an int, or no memory.
uint8_t *NewExtEventBlock(int eventId, const void *data, int dataSize, int tag);
uint8_t *NewServiceCallBlock(int serviceId, const void *data, int dataSize);
void FreeBlock(void *block);

// The pointer event of a received external event block, in the calling thread's pool:
// broadcast, no destination, the block's tag as extTag, origin external. Its data is the
// block's data. nullptr without a context or when the pool is full.
SME_EVENT_T *EventFromExtBlock(uint8_t *block);

// The default external-event procedures: a step of every thread initialisation.
void InstallDefaultExtEventProcs(SME_ENGINE_CONTEXT_T *pContext);

} // namespace kelvane
