// The bodies the requests append for new entry, exit and action functions. A body is appended only
// when the source holds no body of that name yet (a line with its signature and no ";"), so reusing
// an action, an entry or an exit function (or giving one function as both entry and exit) does not
// redefine it. "NULL" appends no body.
#include "function_bodies.h"

#include <string>

#include "velmora/generator/editing_primitives.h"
#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

bool holdsBody(TextDocument &source, std::string_view name) {
    const std::string signature = functionSignature(name);
    if (!source.findFromStart(signature)) return false;
    do {
        source.endOfLine();
        // A declaration carries its ";" on the same line; a body's signature line does not.
        if (wholeLineText(source, source.currentLine()).find(signature + ";") == std::string::npos)
            return true;
    } while (source.findForward(signature));
    return false;
}

} // namespace

bool appendFunctionBodies(TextDocument &source, std::initializer_list<std::string_view> names) {
    std::string bodies;
    for (std::string_view name : names)
        if (isFunction(name) && bodies.find(functionSignature(name) + "\n") == std::string::npos &&
            !holdsBody(source, name))
            bodies += appendedFunctionBody(name);
    if (bodies.empty()) return true;
    const std::optional<int> lastLine = appendAtEnd(source, bodies);
    if (!lastLine) return false;
    // The caret goes inside the first new body; where it lands changes no text.
    source.moveTo(*lastLine + 3, 5);
    return true;
}

} // namespace velmora::lumbrix::generator
