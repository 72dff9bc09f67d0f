// Loading shared libraries through the dynamic loader.
#include "vwin/library.h"

#include <dlfcn.h>

#include "vwin/win.h"

namespace vwin {
namespace {

// Wraps the dynamic loader's calls in Windows-style ones. A failed loader call leaves an error
// code through SetLastError and the loader's own text in this per-thread string, so
// LastLibraryError has to be asked on the thread that failed. Success does not clear the text.
thread_local std::string t_libraryError;

void RememberLoaderError(DWORD error) {
    // dlerror gives its text once and may reuse the buffer, so it is copied here.
    const char *message = dlerror();
    t_libraryError = message ? message : "";
    SetLastError(error);
}

} // namespace

HMODULE LoadLibrary(const char *path) {
    if (path == nullptr || path[0] == '\0') {
        t_libraryError = "no library named";
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) RememberLoaderError(kErrorLibraryNotFound);
    return static_cast<HMODULE>(module);
}

void *GetProcAddress(HMODULE module, const char *name) {
    if (module == nullptr || name == nullptr) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    // Drops any older loader error, so the text read after a failed dlsym belongs to this look-up.
    dlerror();
    void *symbol = dlsym(module, name);
    if (symbol == nullptr) RememberLoaderError(kErrorSymbolNotFound);
    return symbol;
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    if (dlclose(module) != 0) {
        RememberLoaderError(kErrorInvalidParameter);
        return FALSE;
    }
    return TRUE;
}

std::string LastLibraryError() {
    return t_libraryError;
}

} // namespace vwin
