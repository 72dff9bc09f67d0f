/*
 * Settles once, at construction, how questions are answered, so that each later Confirm call only
 * follows the stored mode.
 */
#include "confirmation.h"

#include <unistd.h>

#include <iostream>
#include <string>

#include "messages.h"

namespace velmora::cli {

Confirmation::Confirmation(bool yesGiven)
    : mode_(yesGiven ? Mode::Yes : (isatty(STDIN_FILENO) ? Mode::AskTerminal : Mode::Refuse)) {}

bool Confirmation::Confirm(std::string_view question) const {
    switch (mode_) {
    case Mode::Yes:
        return true;
    case Mode::AskTerminal: {
        std::cerr << question << " [y/N] " << std::flush;
        std::string answer;
        // End of input counts as a no, as does an empty line or any answer outside the four
        // spellings below.
        if (!std::getline(std::cin, answer)) return false;
        return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
    }
    case Mode::Refuse:
        break;
    }
    Report(std::string(question));
    Report("not confirmed: give --yes to go ahead");
    return false;
}

} // namespace velmora::cli
