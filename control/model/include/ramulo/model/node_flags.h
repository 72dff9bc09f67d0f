// The flag word of every tree item: one kind bit in the low 16 bits, marks above them.
#pragma once

#include <cstdint>

namespace velmora::ramulo {

inline constexpr std::uint32_t NF_SOLUTION = 0x1;
inline constexpr std::uint32_t NF_PROJECT = 0x2;
inline constexpr std::uint32_t NF_APPLICATION = 0x4;
inline constexpr std::uint32_t NF_ENTRY_EXIT = 0x8;
inline constexpr std::uint32_t NF_HANDLER = 0x10;
inline constexpr std::uint32_t NF_STATE = 0x20;
inline constexpr std::uint32_t NF_TRANSITION = 0x40;
inline constexpr std::uint32_t NF_ACTION = 0x80;
inline constexpr std::uint32_t NF_APP_SOURCE = 0x100;
inline constexpr std::uint32_t NF_APP_HEADER = 0x200;
inline constexpr std::uint32_t NF_OTHER_FILES = 0x400;
inline constexpr std::uint32_t NF_FILE = 0x800;
inline constexpr std::uint32_t NF_FUNCTION = 0x2000;

inline constexpr std::uint32_t NF_DEFAULT = 0x10000;
inline constexpr std::uint32_t NF_HAS_DEFAULT = 0x20000;
inline constexpr std::uint32_t NF_SEEN = 0x40000;

inline constexpr std::uint32_t NF_KIND_MASK = 0xFFFF;

// Indexes into the control's image list.
enum TreeImage : int {
    IMG_SOLUTION = 0,
    IMG_PROJECT = 1,
    IMG_APPLICATION = 2,
    IMG_STATE = 3,
    IMG_FUNCTION = 4, // entry, exit, action and function nodes
    IMG_TRANSITION = 5,
    IMG_HANDLER = 6,
    IMG_FILE = 7,
    IMG_CURRENT_STATE = 8,
    IMG_OTHER_FILES = 9,
};

} // namespace velmora::ramulo
