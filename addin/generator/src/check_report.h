// The diagnostics of failed checks, in the pairings the requests use. Every function reports and
// answers false, so that a check can end its request with `return report.xxx(...)`.
#pragma once

#include <string_view>

#include "velmora/generator/messages.h"

namespace velmora::lumbrix::generator {

class CheckReport {
  public:
    explicit CheckReport(MessageSink &sink) : sink_(sink) {}

    bool openFailure(std::string_view app, FileRole role) { return box(message::openFailure(app, role)); }
    bool boxShort(std::string_view file, std::string_view x) { return box(message::expectedShort(file, x)); }
    bool boxShortMacro(std::string_view file, std::string_view x) {
        return boxShort(file, x) || pane(message::macroExpansion(file, x));
    }
    bool boxShortPaneShort(std::string_view file, std::string_view x) {
        return boxShort(file, x) || pane(message::paneExpectedShort(file, x));
    }
    bool boxShortSeparator(std::string_view file, std::string_view x) {
        return boxShort(file, x) || pane(message::separator(file, x));
    }
    bool boxSpacedMacro(std::string_view file, std::string_view x) {
        return box(message::expectedSpaced(file, x)) || pane(message::macroExpansion(file, x));
    }
    bool boxSpaced(std::string_view file, std::string_view x) {
        return box(message::expectedSpaced(file, x));
    }
    bool paneSpaced(std::string_view file, std::string_view x) {
        return pane(message::paneExpectedSpaced(file, x));
    }
    bool lineShape(std::string_view file, int line, std::string_view x, BoxTitle title = BoxTitle::System) {
        const std::string text = message::lineShape(file, line, x);
        return box(text, title) || pane(text);
    }
    bool beginLine(std::string_view file) {
        return box(message::beginLineBox(file)) || pane(message::beginLinePane(file));
    }

    // Warnings: reported, and the request goes on.
    void warnPane(std::string_view text) { sink_.paneLine(text); }
    void warnBoxAndPane(std::string_view boxText, std::string_view paneText) {
        sink_.errorBox(boxText, BoxTitle::System);
        sink_.paneLine(paneText);
    }

  private:
    bool box(std::string_view text, BoxTitle title = BoxTitle::System) {
        sink_.errorBox(text, title);
        return false;
    }
    bool pane(std::string_view text) {
        sink_.paneLine(text);
        return false;
    }
    MessageSink &sink_;
};

} // namespace velmora::lumbrix::generator
