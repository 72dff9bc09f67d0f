// The product's pane "Velmora" of the IDE's Output window: found by name on every use and
// created when missing, so that it comes back if the host threw it away.
#pragma once

#include <string_view>

namespace velmora::ide {
class OutputWindowPane;
class Windows;
} // namespace velmora::ide

namespace velmora::lumbrix {

inline constexpr std::string_view kOutputPaneName = "Velmora";

class OutputPane {
  public:
    explicit OutputPane(ide::Windows &windows) : windows_(windows) {}

    // Appends the text and a line break. Nothing when the IDE has no Output window.
    void WriteLine(std::string_view text);
    void Clear();

    // The pane, created on first use; nothing when there is no Output window.
    ide::OutputWindowPane *Pane();

  private:
    ide::Windows &windows_;
};

} // namespace velmora::lumbrix
