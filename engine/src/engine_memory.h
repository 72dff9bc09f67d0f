// Engine-internal part of memory management.
#pragma once

namespace kelvane {

// Installs the C library's allocation and release as the engine's memory procedures: a step of
// every thread initialisation.
void InstallDefaultMemoryProcs();

} // namespace kelvane
