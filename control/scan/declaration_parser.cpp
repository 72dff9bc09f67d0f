/*
 * Finds function definitions with a state machine that outlives the single line, then reduces each
 * one to a comparable signature. ParseDeclarationLine needs a file's lines in order on one object,
 * because status, classHead, declaration and the scope stack carry unfinished constructs forward.
 * Text moves from line into q, and on into declaration when a line ends midway; at the opening
 * brace the two are joined and NormalizeDeclaration gets them with the enclosing class names.
 * CountBraces then skips the body. FunctionLabel works the other way and weaves parameter names
 * back into a signature.
 */
#include "declaration_parser.h"

#include <algorithm>

#include "node_labels.h"

namespace ramulo {
namespace {

constexpr auto npos = std::string::npos;

void trimInPlace(std::string& text) { text = std::string(Trim(text)); }
void trimFrontInPlace(std::string& text) { text = std::string(TrimFront(text)); }
void dropLeadingSemicolon(std::string& text) {
  if (!text.empty() && text.front() == ';') text.erase(0, 1);
}
// A blank, then more text (written out: GCC 12 misreads `text += " " + more` at -O3).
void appendWithBlank(std::string& text, std::string_view more) {
  text += ' ';
  text += more;
}
void tabsToBlanks(std::string& text) { std::replace(text.begin(), text.end(), '\t', ' '); }

bool startsWithKeyword(const std::string& line, std::string_view keyword, std::string& rest) {
  if (!line.starts_with(keyword)) return false;
  // Written only on a match, so the chained keyword tests in status 0 can share one string.
  rest = line.substr(keyword.size());
  return true;
}

// A qualified name stands in text: a "::" with no "(" in front of it.
bool isQualified(const std::string& text) {
  std::size_t colons = text.find("::");
  if (colons == npos) return false;
  std::size_t paren = text.find('(');
  // `Widget::Draw(int x)` counts as qualified; `f(std::string s)` does not, as its "::" comes
  // after the parenthesis.
  return paren == npos || paren > colons;
}

// The per-line work of the parser: the line being consumed, Q and the once-flag.
struct LineWork {
  std::string line;
  // Declaration text taken from the current line alone; it is lost at the end of the line unless
  // appended to declaration first.
  std::string q;
  // Set when case 6 sends the line back to status 0 for a second look, possibly unchanged. Without
  // it a plain member line would circle through 0, 5 and 6 for ever.
  bool once = false;
};

}  // namespace

// Cuts the line after each counted brace, so the next search starts on fresh text. With depth 1,
// `x(); { y(); } } int z;` takes depth to 2, 1 and 0 and returns with `int z;` left in line.
void CountBraces(std::string& line, int& depth) {
  // A brace is literal when single quotes stand directly on both sides, or when an odd number of
  // unescaped double quotes comes before it. Counting from the start of line is enough, since
  // earlier text was cut at a brace outside a string.
  auto insideLiteral = [&line](std::size_t i) {
    if (i > 0 && i + 1 < line.size() && line[i - 1] == '\'' && line[i + 1] == '\'') return true;
    int quotes = 0;
    for (std::size_t k = 0; k < i; ++k)
      if (line[k] == '"' && (k == 0 || line[k - 1] != '\\')) ++quotes;
    return quotes % 2 == 1;
  };
  for (;;) {
    std::size_t open = line.find('{');
    std::size_t close = line.find('}');
    if (open == npos && close == npos) return;
    if (close != npos && (open == npos || close < open)) {
      if (insideLiteral(close)) {
        // Blanking the brace lets the next find() move past it; left in place, it would be found
        // again without end.
        line[close] = ' ';
        continue;
      }
      --depth;
      line = std::string(Trim(std::string_view(line).substr(close + 1)));
      // Stopping at 0 keeps what follows the body for the caller, such as a second function on the
      // same line.
      if (line.empty() || depth == 0) return;
    } else {
      if (insideLiteral(open)) {
        line[open] = ' ';
        continue;
      }
      ++depth;
      line = std::string(Trim(std::string_view(line).substr(open + 1)));
      if (line.empty()) return;
    }
  }
}

void DeclarationParser::ParseDeclarationLine(std::string_view text, std::uint32_t lineNumber,
                                             std::deque<FunctionTag>& tags) {
  LineWork w{std::string(text), {}, false};
  std::string& line = w.line;
  std::string& u = classHead;
  std::string& r = declaration;
  std::string& q = w.q;
  auto appendQToR = [&] { appendWithBlank(r, q); };
  // back() is undefined on an empty vector, so cases 4 and 5 deal with empty scopes before they
  // use the counter.
  auto scopeCounter = [&]() -> int& { return scopeBraces.back(); };
  // Both vectors grow and shrink together, so the last count belongs to the last name. It starts
  // at 0 because case 4 counts the opening brace itself.
  auto pushScope = [&](std::string name) {
    scopes.push_back(std::move(name));
    scopeBraces.push_back(0);
  };
  auto popScope = [&] {
    if (scopes.empty()) return;
    scopes.pop_back();
    scopeBraces.pop_back();
  };
  // Continues a qualified definition at top level: R or else Q names a qualified function.
  auto qualifiedDefinition = [&] { return isQualified(r) || isQualified(q); };

  bool goOn = true;
  // Each pass handles one status; clearing goOn ends the line, and whatever status then holds is
  // where the next line resumes.
  while (goOn) {
    switch (status) {
      case 0: {  // neutral
        trimInPlace(line);
        if (line.empty() || line.front() == '#') {
          goOn = false;
          break;
        }
        std::string rest;
        bool keyword = startsWithKeyword(line, "class", rest) || startsWithKeyword(line, "struct", rest) ||
                       startsWithKeyword(line, "union", rest);
        // The character after the keyword decides, so that `classify(x)` or `structure s;` is not
        // taken for a class head.
        if (keyword && (rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '{')) {
          status = 1;
          line = std::string(TrimFront(rest));
          goOn = !line.empty();
          break;
        }
        status = scopes.empty() ? 6 : 5;
        break;
      }
      case 1: {  // first line of a class head
        std::size_t semi = line.find(';');
        std::size_t brace = line.find('{');
        // Whichever comes first decides: `struct P { int x; };` has a body, `struct P;` is a
        // forward declaration and leaves no scope behind.
        if (semi == npos || (brace != npos && brace < semi)) {
          status = 2;
          if (brace == npos) {
            u += line;
            goOn = false;
          } else {
            status = 3;
            appendWithBlank(u, line.substr(0, brace));
            // The brace itself stays in line, since case 4 must still find it to open the body.
            line.erase(0, brace);
          }
        } else {  // a forward declaration
          status = 0;
          line = std::string(TrimFront(std::string_view(line).substr(semi + 1)));
          goOn = !line.empty();
        }
        break;
      }
      case 2: {  // class head continued
        std::size_t brace = line.find('{');
        if (brace == npos) {
          appendWithBlank(u, line);
          goOn = false;
        } else {
          status = 3;
          appendWithBlank(u, line.substr(0, brace));
          line.erase(0, brace);
        }
        break;
      }
      case 3: {  // class head complete
        tabsToBlanks(u);
        trimInPlace(u);
        if (u.empty()) {
          status = 4;
          pushScope("");
          break;
        }
        std::string name(TrimBack(std::string_view(u).substr(0, u.find(':'))));
        // Drops one leading word, such as an export macro: `API Widget : public Base` is cut at
        // the colon and then yields `Widget`.
        if (std::size_t blank = name.find(' '); blank != npos) name = std::string(TrimFront(name.substr(blank + 1)));
        // In `struct Point move(int dx) {` a blank remains after dropping `Point`, so the text and
        // its brace go back into line to be read as a function.
        if (name.find(' ') != npos) {  // no class definition after all
          status = 6;
          appendWithBlank(u, line);
          line = std::move(u);
          // A moved-from string has an unspecified value, and classHead lives on into later lines.
          u.clear();
          break;
        }
        status = 4;
        pushScope(std::move(name));
        u.clear();
        break;
      }
      case 4: {  // waiting for the class body
        if (scopes.empty()) pushScope("");
        std::size_t semi = line.find(';');
        std::size_t brace = line.find('{');
        if (semi != npos && (brace == npos || semi < brace)) {
          popScope();
          status = 0;
          line = line.substr(semi + 1);
          goOn = !line.empty();
        } else if (brace == npos) {
          goOn = false;
        } else {
          status = 5;
          // The line after an opened class starts in status 5, so a nested `class B {` is first
          // collected as a declaration and only recognized on its second look. That collected text
          // is discarded here.
          if (w.once) {
            w.once = false;
            r.clear();
            q.clear();
          }
          ++scopeCounter();
          line = std::string(Trim(std::string_view(line).substr(brace + 1)));
          goOn = !line.empty();
        }
        break;
      }
      case 5: {  // inside a class body
        if (scopes.empty()) {
          status = 6;
          break;
        }
        if (line.starts_with("{")) {
          ++scopeCounter();
          line.erase(0, 1);
          trimFrontInPlace(line);
          if (w.once) {
            w.once = false;
            r.clear();
            q.clear();
          }
          break;
        }
        if (line.starts_with("}")) {
          --scopeCounter();
          line.erase(0, 1);
          trimFrontInPlace(line);
          // The class's own closing brace brings the count to 0; until then the rest of the line
          // still belongs to the class.
          if (scopeCounter() == 0) {
            status = 0;
            popScope();
            break;
          }
        }
        if (w.once) {
          status = 0;
          goOn = false;
        } else {
          status = 6;
        }
        break;
      }
      case 6: {  // a declaration
        std::size_t paren = line.find('(');
        std::size_t semi = line.find(';');
        if (paren != npos) {
          status = 7;
          std::size_t colons = line.find("::");
          // Earlier text is kept if it is qualified or if this line starts with "::" or "(". So
          // `Widget` followed by `::Draw(int x) {` joins up, while a return type or `public:` on
          // the line before is dropped.
          if (r.find("::") == npos && colons != 0 && paren != 0) r.clear();
          q += line.substr(0, paren + 1);
          line = std::string(Trim(std::string_view(line).substr(paren + 1)));
          if (line.empty()) {
            appendQToR();
            goOn = false;
          }
        } else if (semi == npos) {
          trimFrontInPlace(line);
          if (!line.starts_with("::") && r.find("::") == npos) r.clear();
          q += line;
          appendQToR();
          // Inside a class the line gets a second look from status 0, because it may be the head
          // of a nested class.
          if (!scopes.empty()) {
            status = 0;
            w.once = true;
          } else {
            goOn = false;
          }
        } else {  // a variable or type declaration
          status = 0;
          trimInPlace(line);
          dropLeadingSemicolon(line);
          r.clear();
          q.clear();
          if (w.once) {
            goOn = false;
          } else {
            w.once = true;
            goOn = !line.empty();
          }
        }
        break;
      }
      case 7: {  // inside the parameter list; the first ")" closes it
        std::size_t close = line.find(')');
        if (close == npos) {
          q += line;
          // Parks the unfinished list: `int Add(int a,` and then `int b) {` are joined in case 10
          // to `int Add(int a,int b)`.
          appendQToR();
          goOn = false;
          break;
        }
        status = 8;
        q += line.substr(0, close + 1);
        line = std::string(Trim(std::string_view(line).substr(close + 1)));
        if (line.empty()) {
          appendQToR();
          goOn = false;
        }
        break;
      }
      case 8: {  // after the parameter list
        std::size_t brace = line.find('{');
        std::size_t semi = line.find(';');
        // The semicolon has to come before any brace; in `f() { g(); }` it belongs to the body.
        if (semi != npos && (brace == npos || semi < brace)) {  // a prototype
          status = 0;
          r.clear();
          q.clear();
          trimInPlace(line);
          dropLeadingSemicolon(line);
          goOn = !line.empty();
        } else if (brace == npos) {
          // Unqualified text at top level with something other than a brace after its ")" is given
          // up, and the remaining line is read afresh from status 0.
          if (scopes.empty() && !qualifiedDefinition()) {
            status = 0;
            r.clear();
            q.clear();
            break;
          }
          trimInPlace(line);
          if (line.starts_with(":")) {  // constructor initializer list
            status = 9;
            appendQToR();
          } else if (line == "const") {
            q += "const";
            appendQToR();
            goOn = false;
          } else {
            status = 0;
            r.clear();
            q.clear();
          }
        } else {
          status = 10;
          std::string before(Trim(std::string_view(line).substr(0, brace)));
          if (before == "const") {
            // Stays in the signature, which keeps const and non-const overloads apart: `int f()
            // const {` inside class Foo becomes `Foo::f()const`.
            q += "const";
          } else if (!before.empty() && scopes.empty() && !qualifiedDefinition()) {
            // Line is left uncut for another reading: in `API(x) int g(int a) {` the first
            // parentheses are given up here and the next round finds `g(int)`.
            status = 0;
            r.clear();
            q.clear();
            break;
          }
          // The brace is counted here and cut off below, so CountBraces starts behind it and must
          // not see it again.
          ++bodyDepth;
          line = std::string(TrimFront(std::string_view(line).substr(brace + 1)));
        }
        break;
      }
      case 9: {  // constructor initializer list
        std::size_t brace = line.find('{');
        std::string k = brace == npos ? line : line.substr(0, brace);
        for (std::size_t at = k.find("const"); at != npos; at = k.find("const")) {
          // Each round cuts through one const, so the loop ends; the word is kept only when
          // nothing follows it.
          k = std::string(Trim(std::string_view(k).substr(at + 5)));
          if (k.empty()) r += "const";
        }
        if (brace == npos) {
          goOn = false;
        } else {
          status = 8;
          // Returning to case 8 with the brace in front lets the common path there open the body.
          line.erase(0, brace);
        }
        break;
      }
      case 10: {  // inside a function body
        q = std::string(Trim(r + q));
        // Holds text only on the line that opens the body. Both strings are cleared after tagging,
        // so later lines of the same body add no further tag.
        if (!q.empty()) {
          std::string prefix;
          // Class A containing B gives the prefix `A::B::`; an anonymous class adds just "::".
          for (const std::string& scope : scopes) prefix += scope + "::";
          NormalizedDeclaration normalized = NormalizeDeclaration(q, prefix);
          tags.push_front(FunctionTag{std::move(normalized.signature), std::move(normalized.parameterNames), lineNumber});
          r.clear();
          q.clear();
        }
        CountBraces(line, bodyDepth);
        if (bodyDepth > 0) {
          goOn = false;
          break;
        }
        status = 0;
        trimInPlace(line);
        dropLeadingSemicolon(line);
        goOn = !line.empty();
        break;
      }
      default:
        status = 0;
        goOn = false;
        break;
    }
  }
  // A top-level line with neither "(" nor ";" ends here. Going back to neutral has the next line
  // tested for "#" and class keywords, while the collected declaration is kept.
  if (status == 6) status = 0;
}

// Return type and parameter names do not enter the signature: `void Shape::Draw(int x, char
// *argv[])` becomes `Shape::Draw(int,char*[])` with the names `x:argv`. Without a "(" the result
// still ends in an empty list.
NormalizedDeclaration NormalizeDeclaration(std::string_view input, std::string_view scopeIn) {
  std::string text(Trim(input));
  tabsToBlanks(text);
  std::size_t open = text.find('(');
  std::string headText = text.substr(0, open);
  std::string parameterText, trailer;
  if (open != npos) {
    std::size_t close = text.find(')', open);
    parameterText = std::string(Trim(std::string_view(text).substr(open + 1, close == npos ? npos : close - open - 1)));
    if (close != npos) trailer = text.substr(close + 1);
  }

  std::string head(Trim(headText));
  // Turning these into blanks separates the name from the return type in `char *Name` as well as
  // in `char*Name`.
  std::replace(head.begin(), head.end(), '*', ' ');
  std::replace(head.begin(), head.end(), '&', ' ');
  std::string returnPart, name;
  if (std::size_t lastBlank = head.rfind(' '); lastBlank != npos) {
    returnPart = head.substr(0, lastBlank);
    name = RemoveAll(head.substr(lastBlank + 1), " ");
    if (std::size_t colon = name.rfind(':'); colon != npos) {
      // Moves the qualifier over to the return part, so `void Shape::Draw` and `void Shape ::
      // Draw` reach the scope search below in nearly the same form.
      appendWithBlank(returnPart, name.substr(0, colon + 1));
      name.erase(0, colon + 1);
    }
  } else {
    name = head;
  }

  std::string scope(scopeIn);
  std::string trimmedReturn(Trim(returnPart));
  // A scope passed in takes precedence; only without one is the class name taken from the text, as
  // the last word before the first "::" plus all that follows it.
  if (scope.empty()) {
    if (std::size_t colons = trimmedReturn.find("::"); colons != npos) {
      std::string before(TrimBack(std::string_view(trimmedReturn).substr(0, colons)));
      std::size_t blank = before.rfind(' ');
      std::string className = blank == npos ? before : before.substr(blank + 1);
      scope = RemoveAll(className + "::" + trimmedReturn.substr(colons + 2), " ");
    }
  }

  std::string types, names;
  if (!parameterText.empty()) {
    std::size_t start = 0;
    bool first = true;
    for (;;) {
      std::size_t comma = parameterText.find(',', start);
      std::string parameter(TrimFront(std::string_view(parameterText).substr(start, comma == npos ? npos : comma - start)));
      std::string type, parameterName;
      if (std::size_t blank = parameter.find(' '); blank == npos) {
        type = parameter;
      } else {
        type = parameter.substr(0, blank);
        parameterName = std::string(TrimFront(std::string_view(parameter).substr(blank + 1)));
        // The tag name belongs to the type: `struct Node *n` gives type `struct Node*` and name
        // `n`.
        if (type == "struct") {
          std::size_t end = parameterName.find(' ');
          appendWithBlank(type, parameterName.substr(0, end));
          parameterName = end == npos ? std::string() : std::string(TrimFront(std::string_view(parameterName).substr(end)));
        }
        // Moving these marks to the type makes `char *p` and `char* p` both come out as `char*`.
        while (!parameterName.empty() && (parameterName.front() == '*' || parameterName.front() == '&')) {
          type += parameterName.front();
          parameterName = std::string(TrimFront(std::string_view(parameterName).substr(1)));
        }
        for (char c : parameterName)
          if (c == '[') type += "[]";
        if (std::size_t bracket = parameterName.find('['); bracket != npos)
          parameterName = std::string(TrimBack(std::string_view(parameterName).substr(0, bracket)));
      }
      if (!first) {
        types += ",";
        // Added even when a name is empty, so that the n-th name always matches the n-th type;
        // `(int, char)` gives `:`.
        names += ":";
      }
      types += type;
      names += parameterName;
      first = false;
      if (comma == npos) break;
      start = comma + 1;
    }
  }
  return {scope + name + "(" + types + ")" + trailer, names};
}

// Pairs the n-th name with the n-th type: `f(int,char[])` with `a:buf` gives `f(int a,char
// buf[])`. With no names or no "(" the signature is returned as it is.
std::string FunctionLabel(std::string_view signature, std::string_view parameterNames) {
  std::size_t open = signature.find('(');
  if (parameterNames.empty() || open == std::string_view::npos) return std::string(signature);
  std::vector<std::string_view> names;
  for (std::size_t start = 0;;) {
    std::size_t colon = parameterNames.find(':', start);
    names.push_back(parameterNames.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  std::string label(signature.substr(0, open + 1));
  std::size_t at = open + 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    std::size_t end = last ? signature.find(')', at) : signature.find(',', at);
    // With fewer types than names the search fails, and the rest of the signature serves as the
    // type.
    if (end == std::string_view::npos) end = signature.size();
    std::string_view type = signature.substr(at, end - at);
    std::size_t bracket = type.find('[');
    label += type.substr(0, bracket);
    label += ' ';
    label += names[i];
    // Array brackets go behind the name, as they do in a C declaration.
    if (bracket != std::string_view::npos) label += type.substr(bracket);
    if (!last) label += ',';
    // Clamped because substr throws when its start lies beyond the end.
    at = std::min(end + 1, signature.size());
  }
  std::size_t close = signature.find(')', open);
  // Brings back the ")" together with any trailer such as const.
  if (close != std::string_view::npos) label += signature.substr(close);
  return label;
}

}  // namespace ramulo
