// The failure hook of the debug builds' checks. The release builds compile nothing of it: they
// carry no checks, and SmeSetCheckFailureHook is not among their exported functions.
#include "engine_check.h"
#include "sme.h"

#if KELVANE_DEBUG
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace kelvane {
namespace {

// What a check reports when no hook is installed: the fault on standard error, then abort, as
// an assertion does.
void ReportAndAbort(const char *message, const char *file, int line) {
    std::fprintf(stderr, "Kelvane: %s (%s:%d)\n", message, file, line);
    std::abort();
}

// The installed hook; nullptr for the default. Threads of the process check concurrently while
// a test may install its hook.
std::atomic<SME_CHECK_FAILURE_HOOK_T> g_failureHook{nullptr};

} // namespace

bool CheckFailed(const char *file, int line, const char *format, ...) {
    char message[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    const SME_CHECK_FAILURE_HOOK_T hook = g_failureHook.load();
    (hook ? hook : ReportAndAbort)(message, file, line);
    return false;
}

} // namespace kelvane

extern "C" SME_API SME_CHECK_FAILURE_HOOK_T SmeSetCheckFailureHook(SME_CHECK_FAILURE_HOOK_T hook) {
    return kelvane::g_failureHook.exchange(hook);
}
#endif
