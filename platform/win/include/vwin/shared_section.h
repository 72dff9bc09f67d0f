// A data section shared by every process of the user that maps it: a small file-backed shared
// mapping (mode 0600) in the per-user folder, zero-filled when first created. Put only
// lock-free std::atomic fields in it: processes read and write it concurrently.
#pragma once

#include <cstddef>

namespace vwin {

// Maps the section called name (letters, digits, '_', '-' and '.'; at most 64 characters) with
// at least size bytes. Every call in a process with the same name gives the same address; the
// mapping lasts as long as the process. nullptr on failure.
void *MapSharedSection(const char *name, std::size_t size);

// Maps the section called name only when some process made it already: creates nothing, neither
// the section nor the folders it lives in. For users that only look at what others publish,
// such as whether a window exists. Gives the address MapSharedSection gives once mapped;
// nullptr when the section does not exist (yet), is smaller than size or cannot be mapped.
void *OpenSharedSection(const char *name, std::size_t size);

} // namespace vwin
