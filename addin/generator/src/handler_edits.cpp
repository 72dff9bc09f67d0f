// CheckAddEventAtomic, CheckDelEventAtomic and EditEventHdlDec: the event handler lines of a
// state's definition block and the declarations of their actions.
//
// An edited handler whose new action is "NULL" appends no body; the caret goes into a new body only
// when there is one, and the request answers 1 once its changes are made.
#include <algorithm>

#include "check_report.h"
#include "function_bodies.h"
#include "lumbrix/generator/compacted_text.h"
#include "lumbrix/generator/editing_primitives.h"
#include "lumbrix/generator/requests.h"
#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

// The inner lines of a state's definition block, found from the start of the source.
std::optional<Region> LocateBlock(TextDocument &source, const std::string &app, const std::string &state) {
    const std::optional<int> open = FindLineFromStart(source, marker::StateDefOpen(app, state));
    if (!open) return std::nullopt;
    // Depends on the caret that the search above left behind the opening marker. Searching from
    // the start here could pair this block with the closing marker of an earlier one.
    const std::optional<int> close = FindLineForward(source, marker::kStateDefClose);
    if (!close) return std::nullopt;
    return Region{*open, *close};
}

// The handler region of the header, searched from line 1 down.
std::optional<Region> LocateHandlerRegion(TextDocument &header, const std::string &app) {
    header.MoveTo(1, 1);
    const std::optional<int> open = FindLineForward(header, marker::HandlerOpen(app));
    if (!open) return std::nullopt;
    const std::optional<int> close = FindLineForward(header, marker::kHandlerClose);
    if (!close) return std::nullopt;
    return Region{*open, *close};
}

// The missing marker of a failed locate, for its message.
std::string MissingBlockMarker(TextDocument &source, const std::string &app, const std::string &state) {
    const std::string open = marker::StateDefOpen(app, state);
    // Meant for use after LocateBlock has failed: if the opening marker is found now, the closing
    // one must have been missing. The search moves the caret.
    return source.FindFromStart(open) ? std::string(marker::kStateDefClose) : open;
}

std::string MissingHandlerMarker(TextDocument &header, const std::string &app) {
    header.MoveTo(1, 1);
    const std::string open = marker::HandlerOpen(app);
    return header.FindForward(open) ? std::string(marker::kHandlerClose) : open;
}

std::optional<Declaration> DeclarationNamed(const std::vector<Declaration> &declarations,
                                            std::string_view name) {
    // The first declaration with the name wins. It is returned as a copy because callers pass a
    // temporary list, into which a pointer or reference would dangle.
    const auto it = std::find_if(declarations.begin(), declarations.end(),
                                 [&](const Declaration &d) { return d.name == name; });
    if (it == declarations.end()) return std::nullopt;
    return *it;
}

std::string DestinationOf(std::string_view destination) {
    // Only a destination that is empty or all whitespace is replaced; any other is passed on
    // exactly as given, with its surrounding spaces.
    return Trimmed(destination).empty() ? std::string(kInternalTransition) : std::string(destination);
}

} // namespace

// ---- Add a handler ------------------------------------------------------------------------------

bool CheckAddEventAtomic(TextDocuments &ide, MessageSink &sink, const AddHandlerRequest &r) {
    // Both documents are opened and their markers located before the first edit, so a missing
    // marker ends the request with neither text changed. An edit the editor refuses ends it too,
    // but edits made before that are not taken back here.
    CheckReport report(sink);
    const bool hasAction = IsFunction(r.action);

    TextDocument *header = ide.Open(r.header);
    if (!header) return report.OpenFailure(r.app, FileRole::Header);
    std::optional<Region> handlers;
    bool declared = false;
    // Without an action function the header is opened but not searched, and handlers stays empty.
    // Later uses of it must stay behind hasAction.
    if (hasAction) {
        handlers = LocateHandlerRegion(*header, r.app);
        if (!handlers) return report.BoxShortMacro(r.header, MissingHandlerMarker(*header, r.app));
        // An action that is already declared does not stop the request, since several handlers may
        // share one. The user is warned, the declaration is not added again, and the handler line
        // is still written.
        if (DeclarationNamed(ParseDeclarations(*header, *handlers), r.action)) {
            report.WarnBoxAndPane(message::ActionExists(r.action), message::ActionExists(r.action));
            declared = true;
        }
    }

    TextDocument *source = ide.Open(r.source);
    if (!source) return report.OpenFailure(r.app, FileRole::Source);
    const std::optional<Region> block = LocateBlock(*source, r.app, r.state);
    if (!block) return report.BoxShortMacro(r.source, MissingBlockMarker(*source, r.app, r.state));

    // Changes.
    if (hasAction && !declared && !InsertAt(*header, handlers->close, FunctionDeclaration(r.action)))
        return false;
    // Inserting at the closing marker's line makes the new handler the last one in the block and
    // moves the marker down.
    if (!InsertIndentedLine(*source, block->close,
                            HandlerLineText(r.event, r.action, DestinationOf(r.destination))))
        return false;
    // No test of the action is needed here: AppendFunctionBodies itself passes over "NULL" and
    // functions whose body the source already holds.
    return AppendFunctionBodies(*source, {r.action});
}

// ---- Delete a handler -----------------------------------------------------------------------------

bool CheckDelEventAtomic(TextDocuments &ide, MessageSink &sink, const DeleteHandlerRequest &r) {
    // Checks the source first and opens the header only when there is an action to remove. Only
    // the handler line and the declaration are deleted; the function's body stays in the source.
    CheckReport report(sink);
    const bool hasAction = IsFunction(r.action);

    TextDocument *source = ide.Open(r.source);
    if (!source) return report.OpenFailure(r.app, FileRole::Source);
    const std::optional<Region> block = LocateBlock(*source, r.app, r.state);
    if (!block) return report.BoxSpacedMacro(r.source, MissingBlockMarker(*source, r.app, r.state));
    const HandlerLine handler = FindHandlerLine(*source, *block, r.event);
    // A line with the right prefix but the wrong shape ends the request before anything is edited,
    // as it may not be the handler that was meant.
    if (handler.result == HandlerLine::Result::WrongShape)
        return report.LineShape(r.source, handler.line, HandlerLinePrefix(r.event));
    // A missing line only earns a warning, so that the action's declaration can still be removed
    // below.
    if (handler.result == HandlerLine::Result::Missing)
        report.WarnPane(message::MissingLine(r.source, HandlerLinePrefix(r.event)));

    TextDocument *header = nullptr;
    std::optional<Region> handlers;
    if (hasAction) {
        header = ide.Open(r.header);
        if (!header) return report.OpenFailure(r.app, FileRole::Header);
        handlers = LocateHandlerRegion(*header, r.app);
        if (!handlers) return report.BoxSpacedMacro(r.header, MissingHandlerMarker(*header, r.app));
    }

    // Changes.
    if (hasAction) {
        // The declaration's positions come from the header as it stands now. They hold only until
        // its next edit, so the deletion follows at once. If the declaration is missing, the
        // request warns and goes on to the handler line.
        if (const std::optional<Declaration> declaration =
                DeclarationNamed(ParseDeclarations(*header, *handlers), r.action)) {
            if (!DeleteRange(*header, declaration->start, declaration->end)) return false;
        } else {
            report.WarnPane(message::MissingDeclarationWarning(r.header, r.action));
        }
    }
    // The result is tested again because a missing handler also gets this far, and it has no line
    // to delete.
    if (handler.result == HandlerLine::Result::Found && !DeleteLineWithBreak(*source, handler.line))
        return false;
    return true;
}

// ---- Edit a handler ---------------------------------------------------------------------------------

bool EditEventHdlDec(TextDocuments &ide, MessageSink &sink, const EditHandlerRequest &r) {
    // Replaces one handler line and, when the action changes, brings the header's declarations and
    // the source's bodies into step with it. The checks come first here as well, so a missing
    // marker or handler ends the request before any edit.
    CheckReport report(sink);

    TextDocument *source = ide.Open(r.source);
    if (!source) return false;
    const std::optional<Region> block = LocateBlock(*source, r.app, r.state);
    if (!block) return report.BoxSpacedMacro(r.source, MissingBlockMarker(*source, r.app, r.state));
    const HandlerLine handler = FindHandlerLine(*source, *block, r.oldEvent);
    // The box title depends on how the shape is wrong: System when the line closes properly but
    // has the wrong number of commas, Application when its end is wrong.
    if (handler.result == HandlerLine::Result::WrongShape)
        return report.LineShape(r.source, handler.line, HandlerLinePrefix(r.oldEvent),
                                handler.closesAtEnd ? BoxTitle::System : BoxTitle::Application);
    // Unlike a deletion, an edit cannot go on without the old line, because that is the line it
    // replaces.
    if (handler.result == HandlerLine::Result::Missing)
        return report.BoxSpacedMacro(r.source, HandlerLinePrefix(r.oldEvent));
    // This text comes from the compacted line, so it holds no spaces or tabs. A new action given
    // with any of them would count as different.
    const std::string &oldAction = handler.action;
    const bool newHasAction = IsFunction(r.newAction);
    // From Act1 to Act2 the header changes, and from Act1 to "NULL" it changes too, as the old
    // declaration must go. From Act1 to Act1 only the event or the destination differs, so the
    // header is left alone. An old action of "0" has no declaration to remove when the new one is
    // "NULL".
    const bool headerChanges =
        newHasAction ? r.newAction != oldAction : IsFunction(oldAction) && oldAction != "0";

    TextDocument *header = nullptr;
    std::optional<Region> handlers;
    // The header is opened only when it will change, so an edit of just the event or destination
    // works without it.
    if (headerChanges) {
        header = ide.Open(r.header);
        if (!header) return report.OpenFailure(r.app, FileRole::Header);
        handlers = LocateHandlerRegion(*header, r.app);
        if (!handlers) return report.BoxSpacedMacro(r.header, MissingHandlerMarker(*header, r.app));
    }

    // Changes: the header's declarations first, then the body and the handler line.
    if (headerChanges) {
        const std::vector<Declaration> declarations = ParseDeclarations(*header, *handlers);
        const std::optional<Declaration> old =
            IsFunction(oldAction) ? DeclarationNamed(declarations, oldAction) : std::nullopt;
        // A missing old declaration is reported but stops nothing: old stays empty, and the
        // deletion further down is skipped.
        if (IsFunction(oldAction) && !old) {
            const std::string text = message::MissingDeclarationError(r.header, oldAction);
            report.WarnBoxAndPane(text, text);
        }
        if (DeclarationNamed(declarations, r.newAction))
            report.WarnBoxAndPane(message::ActionExistsPlain(r.newAction),
                                  message::ActionExists(r.newAction));
        // The new declaration goes in below the old one, so the old one's positions still hold.
        if (newHasAction && !InsertAt(*header, handlers->close, FunctionDeclaration(r.newAction)))
            return false;
        // The range is cut only after the insertion has succeeded, so a refused insertion leaves
        // the old declaration in place.
        if (old && !DeleteRange(*header, old->start, old->end)) return false;
    }
    const std::string line = HandlerLineText(r.newEvent, r.newAction, DestinationOf(r.destination));
    if (!ReplaceLineText(*source, handler.line, line)) return false;
    // With the header unchanged no new function can be needed, and the request is done once the
    // line is replaced. Otherwise the body goes to the end of the source, below the handler line
    // just written.
    return !headerChanges || AppendFunctionBodies(*source, {r.newAction});
}

} // namespace velmora::lumbrix::generator
