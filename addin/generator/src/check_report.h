// The diagnostics of failed checks, in the pairings the requests use. Every function reports and
// answers false, so that a check can end its request with `return report.xxx(...)`.
#pragma once

#include <string_view>

#include "lumbrix/generator/messages.h"

namespace velmora::lumbrix::generator {

// Turns a failed check into a message box, an output pane line or both, and hands back false for
// the caller to return. The pairings build their texts with the message functions and chain two
// private helpers, box first, pane second. The sink is held by reference and is the only state, so
// it must outlive the report.
class CheckReport {
  public:
    explicit CheckReport(MessageSink &sink) : sink_(sink) {}

    bool OpenFailure(std::string_view app, FileRole role) { return GetBox(message::OpenFailure(app, role)); }
    bool BoxShort(std::string_view file, std::string_view x) {
        return GetBox(message::ExpectedShort(file, x));
    }
    bool BoxShortMacro(std::string_view file, std::string_view x) {
        // BoxShort answers false, so || goes on to write the pane line; a true here would skip the
        // pane and let the failed check pass.
        return BoxShort(file, x) || Pane(message::MacroExpansion(file, x));
    }
    bool BoxShortPaneShort(std::string_view file, std::string_view x) {
        return BoxShort(file, x) || Pane(message::PaneExpectedShort(file, x));
    }
    bool BoxShortSeparator(std::string_view file, std::string_view x) {
        return BoxShort(file, x) || Pane(message::Separator(file, x));
    }
    bool BoxSpacedMacro(std::string_view file, std::string_view x) {
        return GetBox(message::ExpectedSpaced(file, x)) || Pane(message::MacroExpansion(file, x));
    }
    bool BoxSpaced(std::string_view file, std::string_view x) {
        return GetBox(message::ExpectedSpaced(file, x));
    }
    bool PaneSpaced(std::string_view file, std::string_view x) {
        return Pane(message::PaneExpectedSpaced(file, x));
    }
    bool LineShape(std::string_view file, int line, std::string_view x, BoxTitle title = BoxTitle::System) {
        // Built once and named, because box and pane both view the same string.
        const std::string text = message::LineShape(file, line, x);
        return GetBox(text, title) || Pane(text);
    }
    bool BeginLine(std::string_view file) {
        return GetBox(message::BeginLineBox(file)) || Pane(message::BeginLinePane(file));
    }

    // Warnings: reported, and the request goes on.
    void WarnPane(std::string_view text) { sink_.PaneLine(text); }
    void WarnBoxAndPane(std::string_view boxText, std::string_view paneText) {
        sink_.ErrorBox(boxText, BoxTitle::System);
        sink_.PaneLine(paneText);
    }

  private:
    // The view often points into a temporary string that dies when the calling expression ends, so
    // a sink that keeps the text must copy it.
    bool GetBox(std::string_view text, BoxTitle title = BoxTitle::System) {
        sink_.ErrorBox(text, title);
        return false;
    }
    bool Pane(std::string_view text) {
        sink_.PaneLine(text);
        // As the last operand of the || chains, this false becomes the answer of the whole
        // pairing.
        return false;
    }
    MessageSink &sink_;
};

} // namespace velmora::lumbrix::generator
