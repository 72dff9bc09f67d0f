#include "function_bodies.h"

#include <string>

#include "velmora/generator/editing_primitives.h"
#include "velmora/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

bool holdsBody(TextDocument &source, std::string_view name) {
    const std::string signature = functionSignature(name);
    if (!source.FindFromStart(signature)) return false;
    do {
        source.EndOfLine();
        // A declaration carries its ";" on the same line; a body's signature line does not.
        if (wholeLineText(source, source.CurrentLine()).find(signature + ";") == std::string::npos)
            return true;
    } while (source.FindForward(signature));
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
    source.MoveTo(*lastLine + 3, 5);
    return true;
}

} // namespace velmora::lumbrix::generator
