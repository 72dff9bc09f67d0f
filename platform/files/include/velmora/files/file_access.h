// Reading a file that may have come from anywhere, and replacing a file safely.
//
// ReadRegularFile opens the file without blocking and looks at what was opened (not at the name,
// which another process may point elsewhere meanwhile): a folder, a device (/dev/zero), a pipe or
// a socket is refused before a byte is read, so that nothing reads for ever or waits for ever,
// and no more than the limit is read from a regular file, however large it is or grows.
//
// ReplaceFileSafely writes the bytes to a new file beside the target, makes sure they reached
// the disk (every write, fsync and close checked), and only then renames it over the target:
// the target is either as it was or holds all the new bytes, never a part of them. On failure
// the new file is removed and the reason comes back, with the system's own words for it
// ("No space left on device").
//
// Plain C++ and POSIX, so that every layer (with or without Qt) shares the one rule.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::files {

// Source, solution, project and event identifier files are far smaller than this; anything
// larger is a mistake or an attack, and is refused before memory runs out.
inline constexpr std::size_t kReadLimit = std::size_t{64} << 20;

// The file's bytes, or nothing with the reason in *error: the system's text for a file that
// cannot be opened or read, "is a folder", "is not a regular file" or "is larger than N MiB".
std::optional<std::string> ReadRegularFile(const std::string &path, std::string *error = nullptr,
                                           std::size_t limit = kReadLimit);

// True when the target holds the bytes. False, with the reason in *error, when they could not be
// written; the target is then byte for byte as it was. A new target gets the mode a new file gets
// (0666 less the umask); an existing one keeps its mode.
bool ReplaceFileSafely(const std::string &path, std::string_view bytes, std::string *error = nullptr);

} // namespace velmora::files
