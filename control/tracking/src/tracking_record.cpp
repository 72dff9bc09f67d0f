// Reading a tracking record. Records are length-checked: fewer than 72 bytes change nothing (the
// message still answers 1); a name without its terminator is its 68 bytes.
#include "ramulo/tracking/tracking_record.h"

#include <cstring>

namespace velmora::ramulo::tracking {

std::optional<TrackingRecord> ReadTrackingRecord(const void *data, std::size_t size) {
    if (data == nullptr || size < kTrackingRecordSize) return std::nullopt;
    const auto *bytes = static_cast<const char *>(data);
    TrackingRecord record;
    std::memcpy(&record.state, bytes, sizeof record.state);
    const char *name = bytes + sizeof record.state;
    record.application.assign(name, strnlen(name, kTrackingNameSize));
    return record;
}

} // namespace velmora::ramulo::tracking
