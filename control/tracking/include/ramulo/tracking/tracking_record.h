// The tracking record a debug program reports a state change with: a signed 32-bit state value
// (-1 for a deactivated application and for the end record) and a 68-byte application name,
// NUL-terminated (empty for the end record). Records come from other processes and from the
// bridge's thread, so they are read from bytes whose length is checked first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::ramulo::tracking {

inline constexpr std::size_t kTrackingRecordSize = 72;
inline constexpr std::size_t kTrackingNameSize = 68;
inline constexpr std::int32_t kNoState = -1;

struct TrackingRecord {
    std::int32_t state = kNoState;
    std::string application; // empty: the end record

    bool IsEndRecord() const { return application.empty(); }
};

// The record in `size` bytes at `data`; nothing when fewer than 72 bytes are given. A name
// without its terminator is taken as its 68 bytes.
std::optional<TrackingRecord> ReadTrackingRecord(const void *data, std::size_t size);

} // namespace velmora::ramulo::tracking
