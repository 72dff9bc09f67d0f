// Checks of the engine's debug builds: on its own invariants (KELVANE_ASSERT) and on what
// application tables and contexts hand it (table_check.h). Every failed check goes to one
// replaceable hook (SmeSetCheckFailureHook); the default names the fault and the place on
// standard error and aborts. A test installs a hook of its own, sees the fault, and the engine
// then refuses the operation as it would have without the check. The release builds compile
// every check away and carry neither the hook nor its setter.
#pragma once

#if KELVANE_DEBUG
namespace kelvane {

// Formats the fault's description and hands it, with the place of the check, to the installed
// hook. Returns false, so that a check reads as one condition: KELVANE_CHECK(x, ...) || refuse.
bool CheckFailed(const char *file, int line, const char *format, ...) __attribute__((format(printf, 3, 4)));

} // namespace kelvane

// True when condition holds; otherwise reports the fault described by the printf-style rest.
#define KELVANE_CHECK(condition, ...) ((condition) || kelvane::CheckFailed(__FILE__, __LINE__, __VA_ARGS__))
#define KELVANE_ASSERT(condition) ((void)KELVANE_CHECK(condition, "assertion failed: %s", #condition))
#else
#define KELVANE_CHECK(condition, ...) true
#define KELVANE_ASSERT(condition) ((void)0)
#endif
