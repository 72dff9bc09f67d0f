// Reading a file named in a project, which may be anything: a missing file, a folder, a device
// or a pipe, or a file far larger than any source. The file is opened without blocking and what
// was opened is looked at (not the name, which may be pointed elsewhere meanwhile): anything but
// a regular file is refused before a byte is read, so that nothing reads or waits for ever, and
// no more than the limit is read from a regular file however large it is or grows. The same
// rule and limit as the tree control's scanner, so both refuse the same files.
//
// The file is opened read-only and never created.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::lumbrix::linecount {

inline constexpr std::size_t kReadLimit = std::size_t{64} << 20;

enum class ReadOutcome { Done, Stopped, Failed };

// Hands the file's bytes to `piece` in order, a piece at a time, until the end or until `piece`
// returns false (Stopped). Failed, with the reason in `error`: the system's text for a file that
// cannot be opened or read, "is a folder", "is not a regular file" or "is larger than 64 MiB".
ReadOutcome ReadInPieces(const std::string &path, const std::function<bool(std::string_view)> &piece,
                         std::string &error, std::size_t limit = kReadLimit);

// The whole file, or nothing with the reason in `error`.
std::optional<std::string> ReadWholeFile(const std::string &path, std::string &error,
                                         std::size_t limit = kReadLimit);

} // namespace velmora::lumbrix::linecount
