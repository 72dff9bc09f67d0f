// The declaration parser: fed one logical line of a C or C++ file at a time, it finds the
// function definitions (free functions, qualified member definitions, members defined in a
// class body) and records a tag for each: the normalized signature, the parameter names and
// the line where the body opens. It is shallow on purpose (no preprocessing, no comment
// removal, the first ")" closes a parameter list); a declaration and its definition only
// have to normalize to the same text.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ramulo/model/records.h"

namespace velmora::ramulo {

struct NormalizedDeclaration {
    std::string signature;
    std::string parameterNames; // joined by ":"
};

// Per-file state of the parser; create one empty before the first line of a file.
struct DeclarationParser {
    std::uint8_t status = 0;
    std::string classHead;           // U: the class head collected so far
    std::string declaration;         // R: the declaration collected on earlier lines
    int bodyDepth = 0;               // open braces of the function body being skipped
    std::vector<std::string> scopes; // class names, outermost first; "" for an anonymous class
    std::vector<int> scopeBraces;    // open braces of the class at each scope depth

    // Consumes one logical line (continuations joined, trimmed); definitions that open on it
    // go to the front of tags.
    void ParseDeclarationLine(std::string_view line, std::uint32_t lineNumber, std::deque<FunctionTag> &tags);

  private:
    class LineParse;
};

NormalizedDeclaration NormalizeDeclaration(std::string_view text, std::string_view scope);
std::string FunctionLabel(std::string_view signature, std::string_view parameterNames);
// Adjusts depth by the braces of line outside string and character literals; stops when
// depth reaches 0 and leaves the rest of the line in place.
void CountBraces(std::string &line, int &depth);

} // namespace velmora::ramulo
