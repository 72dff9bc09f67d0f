// What the two-process tests and their peer agree on: the meaning of WM_COPYDATA's dwData.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vwin/win_types.h"

namespace peer {

enum : ULONG_PTR {
    kChecksum = 1, // answers Checksum of the bytes
    kCallBack = 2, // sends the bytes back to the sending window (wParam), answers its result + 1
    kQuit = 3,     // ends the peer's message loop, answers 77
    kDie = 4,      // the peer exits while handling the message
};

inline LRESULT Checksum(const void *data, size_t size) {
    LRESULT sum = static_cast<LRESULT>(size) * 1000;
    for (size_t i = 0; i < size; ++i)
        sum += static_cast<const uint8_t *>(data)[i];
    return sum;
}

} // namespace peer
