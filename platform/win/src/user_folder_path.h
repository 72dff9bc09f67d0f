// The per-user folder's path written into a buffer of the caller, for the window layer's own
// paths that must not allocate (looking for a shared section on every state report).
#pragma once

#include <cstddef>

namespace vwin {

// The path UserFolderPath gives, without allocating; nothing is created. False when no home
// folder is known or the path does not fit size bytes.
bool WriteUserFolderPath(char *buffer, std::size_t size);

} // namespace vwin
