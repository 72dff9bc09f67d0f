// Loading a shared library and looking up its symbols.
#pragma once

#include <string>

#include "vwin/win_types.h"

namespace vwin {

// Loads the library at path (UTF-8), resolving all its symbols now. nullptr on failure, with
// the loader's message in LastLibraryError().
HMODULE LoadLibrary(const char *path);
// The address of an exported symbol; nullptr (kErrorSymbolNotFound) when there is none.
void *GetProcAddress(HMODULE module, const char *name);
BOOL FreeLibrary(HMODULE module);
// The loader's message of the calling thread's last failed load or look-up.
std::string LastLibraryError();

} // namespace vwin
