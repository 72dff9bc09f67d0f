// Window handles name their owner process: the process identifier sits in the high bits, a
// per-process window serial number in the low bits. On 64-bit hosts the serial has 32 bits and
// is never reused; on 32-bit devices it has 10 bits (process identifiers need 22), so at most
// 1023 windows of a process live at once and serials of destroyed windows come back.
#pragma once

#include <cstdint>

#include "vwin/win_types.h"

namespace vwin {

constexpr unsigned kSerialBits = sizeof(void *) >= 8 ? 32 : 10;
constexpr uint64_t kSerialMask = (uint64_t{1} << kSerialBits) - 1;

inline HWND MakeHandle(uint32_t processId, uint64_t serial) {
    return reinterpret_cast<HWND>(
        static_cast<uintptr_t>((uint64_t{processId} << kSerialBits) | (serial & kSerialMask)));
}
inline uint32_t HandleProcessId(HWND hWnd) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hWnd) >> kSerialBits);
}
inline uint64_t HandleSerial(HWND hWnd) {
    return reinterpret_cast<uintptr_t>(hWnd) & kSerialMask;
}

// The handle as text (lower-case hexadecimal, no prefix), and back: what a process hands another
// through the environment or a file. HandleFromText gives nullptr for anything else.
void HandleToText(HWND hWnd, char (&text)[19]);
HWND HandleFromText(const char *text);

} // namespace vwin
