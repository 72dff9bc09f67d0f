// How a question that needs the user's yes is answered on the command line: --yes answers it;
// without it the user is asked when standard input is a terminal; otherwise nobody can answer,
// and the question is refused with a message that says how to go ahead.
#pragma once

#include <string_view>

namespace velmora::cli {

class Confirmation {
  public:
    enum class Mode { Yes, AskTerminal, Refuse };
    explicit Confirmation(bool yesGiven);
    Confirmation(Mode mode) : mode_(mode) {}

    // True when the user agrees to `question`; a refusal is reported on standard error.
    bool Confirm(std::string_view question) const;

  private:
    Mode mode_;
};

} // namespace velmora::cli
