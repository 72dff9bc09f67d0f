// CheckAddEventAtomic, CheckDelEventAtomic and EditEventHdlDec: the event handler lines of a
// state's definition block and the declarations of their actions.
//
// An edited handler whose new action is "NULL" appends no body; the caret goes into a new body only
// when there is one, and the request answers 1 once its changes are made.
#include <algorithm>

#include "check_report.h"
#include "function_bodies.h"
#include "velmora/generator/compacted_text.h"
#include "velmora/generator/editing_primitives.h"
#include "velmora/generator/requests.h"
#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

// The inner lines of a state's definition block, found from the start of the source.
std::optional<Region> locateBlock(TextDocument &source, const std::string &app, const std::string &state) {
    const std::optional<int> open = findLineFromStart(source, marker::stateDefOpen(app, state));
    if (!open) return std::nullopt;
    const std::optional<int> close = findLineForward(source, marker::kStateDefClose);
    if (!close) return std::nullopt;
    return Region{*open, *close};
}

// The handler region of the header, searched from line 1 down.
std::optional<Region> locateHandlerRegion(TextDocument &header, const std::string &app) {
    header.moveTo(1, 1);
    const std::optional<int> open = findLineForward(header, marker::handlerOpen(app));
    if (!open) return std::nullopt;
    const std::optional<int> close = findLineForward(header, marker::kHandlerClose);
    if (!close) return std::nullopt;
    return Region{*open, *close};
}

// The missing marker of a failed locate, for its message.
std::string missingBlockMarker(TextDocument &source, const std::string &app, const std::string &state) {
    const std::string open = marker::stateDefOpen(app, state);
    return source.findFromStart(open) ? std::string(marker::kStateDefClose) : open;
}

std::string missingHandlerMarker(TextDocument &header, const std::string &app) {
    header.moveTo(1, 1);
    const std::string open = marker::handlerOpen(app);
    return header.findForward(open) ? std::string(marker::kHandlerClose) : open;
}

std::optional<Declaration> declarationNamed(const std::vector<Declaration> &declarations,
                                            std::string_view name) {
    const auto it = std::find_if(declarations.begin(), declarations.end(),
                                 [&](const Declaration &d) { return d.name == name; });
    if (it == declarations.end()) return std::nullopt;
    return *it;
}

std::string destinationOf(std::string_view destination) {
    return trimmed(destination).empty() ? std::string(kInternalTransition) : std::string(destination);
}

} // namespace

// ---- Add a handler ------------------------------------------------------------------------------

bool checkAddEventAtomic(TextDocuments &ide, MessageSink &sink, const AddHandlerRequest &r) {
    CheckReport report(sink);
    const bool hasAction = isFunction(r.action);

    TextDocument *header = ide.open(r.header);
    if (!header) return report.openFailure(r.app, FileRole::Header);
    std::optional<Region> handlers;
    bool declared = false;
    if (hasAction) {
        handlers = locateHandlerRegion(*header, r.app);
        if (!handlers) return report.boxShortMacro(r.header, missingHandlerMarker(*header, r.app));
        if (declarationNamed(parseDeclarations(*header, *handlers), r.action)) {
            report.warnBoxAndPane(message::actionExists(r.action), message::actionExists(r.action));
            declared = true;
        }
    }

    TextDocument *source = ide.open(r.source);
    if (!source) return report.openFailure(r.app, FileRole::Source);
    const std::optional<Region> block = locateBlock(*source, r.app, r.state);
    if (!block) return report.boxShortMacro(r.source, missingBlockMarker(*source, r.app, r.state));

    // Changes.
    if (hasAction && !declared && !insertAt(*header, handlers->close, functionDeclaration(r.action)))
        return false;
    if (!insertIndentedLine(*source, block->close,
                            handlerLine(r.event, r.action, destinationOf(r.destination))))
        return false;
    return appendFunctionBodies(*source, {r.action});
}

// ---- Delete a handler -----------------------------------------------------------------------------

bool checkDelEventAtomic(TextDocuments &ide, MessageSink &sink, const DeleteHandlerRequest &r) {
    CheckReport report(sink);
    const bool hasAction = isFunction(r.action);

    TextDocument *source = ide.open(r.source);
    if (!source) return report.openFailure(r.app, FileRole::Source);
    const std::optional<Region> block = locateBlock(*source, r.app, r.state);
    if (!block) return report.boxSpacedMacro(r.source, missingBlockMarker(*source, r.app, r.state));
    const HandlerLine handler = findHandlerLine(*source, *block, r.event);
    if (handler.result == HandlerLine::Result::WrongShape)
        return report.lineShape(r.source, handler.line, handlerLinePrefix(r.event));
    if (handler.result == HandlerLine::Result::Missing)
        report.warnPane(message::missingLine(r.source, handlerLinePrefix(r.event)));

    TextDocument *header = nullptr;
    std::optional<Region> handlers;
    if (hasAction) {
        header = ide.open(r.header);
        if (!header) return report.openFailure(r.app, FileRole::Header);
        handlers = locateHandlerRegion(*header, r.app);
        if (!handlers) return report.boxSpacedMacro(r.header, missingHandlerMarker(*header, r.app));
    }

    // Changes.
    if (hasAction) {
        if (const std::optional<Declaration> declaration =
                declarationNamed(parseDeclarations(*header, *handlers), r.action)) {
            if (!deleteRange(*header, declaration->start, declaration->end)) return false;
        } else {
            report.warnPane(message::missingDeclarationWarning(r.header, r.action));
        }
    }
    if (handler.result == HandlerLine::Result::Found && !deleteLineWithBreak(*source, handler.line))
        return false;
    return true;
}

// ---- Edit a handler ---------------------------------------------------------------------------------

bool editEventHdlDec(TextDocuments &ide, MessageSink &sink, const EditHandlerRequest &r) {
    CheckReport report(sink);

    TextDocument *source = ide.open(r.source);
    if (!source) return false;
    const std::optional<Region> block = locateBlock(*source, r.app, r.state);
    if (!block) return report.boxSpacedMacro(r.source, missingBlockMarker(*source, r.app, r.state));
    const HandlerLine handler = findHandlerLine(*source, *block, r.oldEvent);
    if (handler.result == HandlerLine::Result::WrongShape)
        return report.lineShape(r.source, handler.line, handlerLinePrefix(r.oldEvent),
                                handler.closesAtEnd ? BoxTitle::System : BoxTitle::Application);
    if (handler.result == HandlerLine::Result::Missing)
        return report.boxSpacedMacro(r.source, handlerLinePrefix(r.oldEvent));
    const std::string &oldAction = handler.action;
    const bool newHasAction = isFunction(r.newAction);
    const bool headerChanges =
        newHasAction ? r.newAction != oldAction : isFunction(oldAction) && oldAction != "0";

    TextDocument *header = nullptr;
    std::optional<Region> handlers;
    if (headerChanges) {
        header = ide.open(r.header);
        if (!header) return report.openFailure(r.app, FileRole::Header);
        handlers = locateHandlerRegion(*header, r.app);
        if (!handlers) return report.boxSpacedMacro(r.header, missingHandlerMarker(*header, r.app));
    }

    // Changes: the header's declarations first, then the body and the handler line.
    if (headerChanges) {
        const std::vector<Declaration> declarations = parseDeclarations(*header, *handlers);
        const std::optional<Declaration> old =
            isFunction(oldAction) ? declarationNamed(declarations, oldAction) : std::nullopt;
        if (isFunction(oldAction) && !old) {
            const std::string text = message::missingDeclarationError(r.header, oldAction);
            report.warnBoxAndPane(text, text);
        }
        if (declarationNamed(declarations, r.newAction))
            report.warnBoxAndPane(message::actionExistsPlain(r.newAction),
                                  message::actionExists(r.newAction));
        // The new declaration goes in below the old one, so the old one's positions still hold.
        if (newHasAction && !insertAt(*header, handlers->close, functionDeclaration(r.newAction)))
            return false;
        if (old && !deleteRange(*header, old->start, old->end)) return false;
    }
    const std::string line = handlerLine(r.newEvent, r.newAction, destinationOf(r.destination));
    if (!replaceLineText(*source, handler.line, line)) return false;
    return !headerChanges || appendFunctionBodies(*source, {r.newAction});
}

} // namespace velmora::lumbrix::generator
