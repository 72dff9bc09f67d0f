// Catches the failed checks of the engine's debug builds while it exists: the failure hook
// records each fault's description instead of aborting, and the previous hook comes back when
// it goes. Only the debug libraries have the hook; tests of the release libraries see that
// nothing is checked (and nothing aborts) instead.
#pragma once

#include <string>
#include <vector>

#include "sme.h"
#include "trace_capture.h" // kDebugBuild

#if KELVANE_TEST_DEBUG
class CheckFailureCapture {
  public:
    CheckFailureCapture() {
        Messages().clear();
        previous_ = SmeSetCheckFailureHook(Record);
    }
    ~CheckFailureCapture() { SmeSetCheckFailureHook(previous_); }
    CheckFailureCapture(const CheckFailureCapture &) = delete;
    CheckFailureCapture &operator=(const CheckFailureCapture &) = delete;

    // The descriptions of the faults reported so far, oldest first.
    const std::vector<std::string> &messages() const { return Messages(); }

  private:
    static std::vector<std::string> &Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Record(const char *message, const char *, int) { Messages().emplace_back(message); }

    SME_CHECK_FAILURE_HOOK_T previous_;
};
#else
// The release libraries report nothing: the capture stays empty.
class CheckFailureCapture {
  public:
    const std::vector<std::string> &messages() const { return none_; }

  private:
    std::vector<std::string> none_;
};
#endif
