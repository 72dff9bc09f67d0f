// The message boxes the add-in shows the user. The shell shows them through the UI layer;
// tests record them.
#pragma once

#include <string_view>

namespace velmora::lumbrix {

class UserMessages {
  public:
    virtual ~UserMessages() = default;
    // A modal message box with the error icon and an OK button.
    virtual void ShowError(std::string_view caption, std::string_view text) = 0;
};

} // namespace velmora::lumbrix
