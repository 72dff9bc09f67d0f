// The bodies the requests append for new entry, exit and action functions. A body is appended only
// when the source holds no body of that name yet (a line with its signature and no ";"), so reusing
// an action, an entry or an exit function (or giving one function as both entry and exit) does not
// redefine it. "NULL" appends no body.
#include "function_bodies.h"

#include <string>

#include "lumbrix/generator/editing_primitives.h"
#include "lumbrix/generator/source_format.h"

namespace velmora::lumbrix::generator {

namespace {

bool HoldsBody(TextDocument &source, std::string_view name) {
    const std::string signature = FunctionSignature(name);
    if (!source.FindFromStart(signature)) return false;
    do {
        source.EndOfLine();
        // A declaration carries its ";" on the same line; a body's signature line does not.
        if (WholeLineText(source, source.CurrentLine()).find(signature + ";") == std::string::npos)
            return true;
    } while (source.FindForward(signature));
    return false;
}

} // namespace

bool AppendFunctionBodies(TextDocument &source, std::initializer_list<std::string_view> names) {
    std::string bodies;
    for (std::string_view name : names)
        if (IsFunction(name) && bodies.find(FunctionSignature(name) + "\n") == std::string::npos &&
            !HoldsBody(source, name))
            bodies += AppendedFunctionBody(name);
    if (bodies.empty()) return true;
    const std::optional<int> lastLine = AppendAtEnd(source, bodies);
    if (!lastLine) return false;
    // The caret goes inside the first new body; where it lands changes no text.
    source.MoveTo(*lastLine + 3, 5);
    return true;
}

} // namespace velmora::lumbrix::generator
