// The declaration parser, one logical line at a time. Class scopes nest without a fixed limit: the
// brace counters grow with the scope list.
#include "ramulo/scan/declaration_parser.h"

#include <algorithm>

#include "line_cursor.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo {
namespace {

constexpr auto npos = std::string::npos;

void TrimInPlace(std::string &text) {
    text = std::string(Trim(text));
}
// A blank, then more text (written out: GCC 12 misreads `text += " " + more` at -O3).
void AppendWithBlank(std::string &text, std::string_view more) {
    text += ' ';
    text += more;
}
void TabsToBlanks(std::string &text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
}

// A qualified name stands in text: a "::" with no "(" in front of it.
bool IsQualified(const std::string &text) {
    std::size_t colons = text.find("::");
    if (colons == npos) return false;
    std::size_t paren = text.find('(');
    // "void A::f(int)" passes, while "f(A::B x)" does not, because its parenthesis comes first.
    return paren == npos || paren > colons;
}

} // namespace

void CountBraces(std::string &line, int &depth) {
    LineCursor cursor(line);
    cursor.CountBraces(depth);
    line = cursor.Str();
}

// One line's pass through the parser: the rest of the line, Q (the part of the declaration
// collected on this line) and the once-flag, which lets a declaration without parentheses be
// looked at twice at most. Each step works on the rest as the current status says and tells
// whether to go on with what is left.
class DeclarationParser::LineParse {
  public:
    LineParse(DeclarationParser &parser, std::string_view text, std::uint32_t lineNumber,
              std::deque<FunctionTag> &tags)
        : p_(parser), line_(text), lineNumber_(lineNumber), tags_(tags) {}

    void Run() {
        while (Step()) {
        }
        // The rest of the line is only a span of line_, which dies with this object; what the next
        // line needs has to be copied into R now.
        Settle();
        // A declaration left open at the end of a line starts again from status 0, so that the
        // next line is checked for a class head or "#" first; its text waits in R.
        if (p_.status == 6) p_.status = 0;
    }

  private:
    bool Step() {
        if (p_.status >= 6) Settle(); // the steps from 6 on read or extend R and Q
        // Status 0 lies between declarations, 1 to 4 lead through a class head, 5 is a class body,
        // 6 to 8 a function's head, 9 its initializer list and 10 its body. Apart from 6 the
        // status outlasts the line, so the next line goes on where this one stopped.
        switch (p_.status) {
        case 0:
            return Neutral();
        case 1:
            return ClassHeadFirstLine();
        case 2:
            return ClassHeadContinued();
        case 3:
            return ClassHeadComplete();
        case 4:
            return WaitingForClassBody();
        case 5:
            return InClassBody();
        case 6:
            return Declaration();
        case 7:
            return ParameterList();
        case 8:
            return AfterParameterList();
        case 9:
            return InitializerList();
        case 10:
            return FunctionBody();
        default:
            p_.status = 0;
            return false;
        }
    }

    std::string &U() { return p_.classHead; }
    std::string &R() { return p_.declaration; }
    bool InClass() const { return !p_.scopes.empty(); }
    // Needs an open scope. PushScope and PopScope change both lists together, so the last counter
    // belongs to the innermost name.
    int &ScopeCounter() { return p_.scopeBraces.back(); }
    void PushScope(std::string name) {
        p_.scopes.push_back(std::move(name));
        p_.scopeBraces.push_back(0);
    }
    void PopScope() {
        if (p_.scopes.empty()) return;
        p_.scopes.pop_back();
        p_.scopeBraces.pop_back();
    }
    // The blank keeps words from two lines apart, as in "void" followed by "play(".
    void AppendQToR() { AppendWithBlank(R(), q_); }
    void ForgetDeclaration() {
        R().clear();
        q_.clear();
        restInQAndR_ = false;
    }
    // A declaration without parentheses in a class body takes the whole rest of the line into Q
    // and R, and the next class head usually forgets both again: the rest is copied only when R
    // or Q is next looked at, so that a long line of such heads stays linear.
    void TakeRestIntoQAndR() {
        restInQAndR_ = true;
        restBegin_ = line_.RestBegin();
        restEnd_ = line_.RestEnd();
    }
    void Settle() {
        if (!restInQAndR_) return;
        restInQAndR_ = false;
        q_ += line_.Span(restBegin_, restEnd_);
        AppendQToR();
    }
    // At top level only a qualified definition may continue: R, or else Q, names one.
    bool QualifiedDefinition() const { return IsQualified(p_.declaration) || IsQualified(q_); }
    void DropLeadingSemicolon() {
        if (!line_.empty() && line_.Front() == ';') line_.Drop(1);
    }

    bool Neutral() {
        line_.Trim();
        // A "#" line is skipped only here, between declarations; in the other states such a line
        // is read like any text.
        if (line_.empty() || line_.Front() == '#') return false;
        for (std::string_view keyword : {"class", "struct", "union"}) {
            if (!line_.StartsWith(keyword)) continue;
            std::string_view rest = line_.View().substr(keyword.size());
            // The keyword must be a whole word: "structure x" leaves the loop here and is treated
            // as a declaration.
            if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t' && rest.front() != '{') break;
            p_.status = 1;
            line_.Drop(keyword.size());
            line_.TrimFront();
            // With the keyword alone on its line, status 1 waits for the name on the next.
            return !line_.empty();
        }
        // Inside a class the body step runs first, because it has to see the braces that open and
        // close the scope.
        p_.status = InClass() ? 5 : 6;
        return true;
    }

    bool ClassHeadFirstLine() {
        std::size_t semi = line_.Find(';');
        std::size_t brace = line_.Find('{');
        if (semi != LineCursor::npos &&
            (brace == LineCursor::npos || semi < brace)) { // a forward declaration
            p_.status = 0;
            line_.Drop(semi + 1);
            line_.TrimFront();
            return !line_.empty();
        }
        p_.status = 2;
        if (brace == LineCursor::npos) {
            U() += line_.View();
            return false;
        }
        p_.status = 3;
        AppendWithBlank(U(), line_.Prefix(brace));
        // The brace itself stays in the line; WaitingForClassBody looks for it and counts it.
        line_.Drop(brace);
        return true;
    }

    bool ClassHeadContinued() {
        std::size_t brace = line_.Find('{');
        if (brace == LineCursor::npos) {
            AppendWithBlank(U(), line_.View());
            return false;
        }
        p_.status = 3;
        AppendWithBlank(U(), line_.Prefix(brace));
        line_.Drop(brace);
        return true;
    }

    // Decides whether the collected head names a class. It consumes nothing from the line, which
    // still begins with the brace.
    bool ClassHeadComplete() {
        TabsToBlanks(U());
        TrimInPlace(U());
        if (U().empty()) {
            p_.status = 4;
            // An unnamed type gets an empty scope name, so that its braces still have a counter of
            // their own.
            PushScope("");
            return true;
        }
        // The name: the head cut at its base list, then the word after a leading one (a macro).
        std::string name(TrimBack(std::string_view(U()).substr(0, U().find(':'))));
        // "EXPORT Foo : public Bar" is first cut to "EXPORT Foo" and then to "Foo".
        if (std::size_t blank = name.find(' '); blank != npos)
            name = std::string(TrimFront(name.substr(blank + 1)));
        // "struct Song find(int id) {" arrives here as "find(int id)". The blank shows that it is
        // a function returning a struct, so the head is put back in front of the line and read as
        // a declaration.
        if (name.find(' ') != npos) { // no class definition after all
            p_.status = 6;
            Settle(); // before the buffer that the rest lies in is replaced
            AppendWithBlank(U(), line_.View());
            line_.Assign(std::move(U()));
            U().clear();
            return true;
        }
        p_.status = 4;
        PushScope(std::move(name));
        U().clear();
        return true;
    }

    bool WaitingForClassBody() {
        // The counter below needs a scope to belong to.
        if (!InClass()) PushScope("");
        std::size_t semi = line_.Find(';');
        std::size_t brace = line_.Find('{');
        // A semicolon before any brace means that no body follows, so the scope pushed for it is
        // taken back.
        if (semi != LineCursor::npos && (brace == LineCursor::npos || semi < brace)) {
            PopScope();
            p_.status = 0;
            line_.Drop(semi + 1);
            return !line_.empty();
        }
        if (brace == LineCursor::npos) return false;
        p_.status = 5;
        // An earlier declaration on this line had collected its rest ahead; that text belongs to
        // the class now opening, not to a function.
        if (once_) {
            once_ = false;
            ForgetDeclaration();
        }
        // The counter goes from 0 to 1 here and InClassBody closes the scope when it is back at 0.
        ++ScopeCounter();
        line_.Drop(brace + 1);
        line_.Trim();
        return !line_.empty();
    }

    bool InClassBody() {
        if (!InClass()) {
            p_.status = 6;
            return true;
        }
        if (line_.StartsWith("{")) {
            ++ScopeCounter();
            line_.Drop(1);
            line_.TrimFront();
            if (once_) {
                once_ = false;
                ForgetDeclaration();
            }
            return true;
        }
        if (line_.StartsWith("}")) {
            --ScopeCounter();
            line_.Drop(1);
            line_.TrimFront();
            if (ScopeCounter() == 0) {
                // Back to status 0 with the scope gone: if an outer class is still open, Neutral
                // returns to its body.
                p_.status = 0;
                PopScope();
                return true;
            }
        }
        // The rest has been through Declaration already; stopping here ends the second look at the
        // same text.
        if (once_) {
            p_.status = 0;
            return false;
        }
        p_.status = 6;
        return true;
    }

    // Sorts a declaration by what it contains: a "(" makes it a possible function, a semicolon
    // alone a variable or type, and with neither it may go on in the next line.
    bool Declaration() {
        std::size_t paren = line_.Find('(');
        std::size_t semi = line_.Find(';');
        if (paren != LineCursor::npos) {
            p_.status = 7;
            // Only a qualifier written on earlier lines survives in R.
            if (R().find("::") == npos && line_.FindDoubleColon() != 0 && paren != 0) R().clear();
            q_ += line_.Prefix(paren + 1);
            line_.Drop(paren + 1);
            line_.Trim();
            if (!line_.empty()) return true;
            // The line ended right after the parenthesis, so its part moves to R before q_ is
            // lost; status 7 picks up the parameters on the next line.
            AppendQToR();
            return false;
        }
        if (semi == LineCursor::npos) {
            line_.TrimFront();
            // Keeps the earlier text when the name is split: after "void Foo", a line "::play"
            // leaves both in R, ready for a "(" on the line after.
            if (!line_.StartsWith("::") && R().find("::") == npos) R().clear();
            if (!InClass()) {
                q_ += line_.View();
                AppendQToR();
                return false; // at the end of the line the status goes back to 0
            }
            TakeRestIntoQAndR();
            p_.status = 0;
            once_ = true;
            return true;
        }
        // a variable or type declaration
        p_.status = 0;
        line_.Trim();
        DropLeadingSemicolon();
        ForgetDeclaration();
        // The text before the semicolon has not been dropped, so without the flag the same
        // declaration would come round without end.
        if (once_) return false;
        once_ = true;
        return !line_.empty();
    }

    bool ParameterList() { // the first ")" closes it
        std::size_t close = line_.Find(')');
        if (close == LineCursor::npos) {
            // The list goes on in the next line: status 7 stays and the part read so far moves to
            // R.
            q_ += line_.View();
            AppendQToR();
            return false;
        }
        p_.status = 8;
        q_ += line_.Prefix(close + 1);
        line_.Drop(close + 1);
        line_.Trim();
        if (!line_.empty()) return true;
        AppendQToR();
        return false;
    }

    // Tells a prototype from a definition by whichever comes first, the semicolon or the brace.
    // With neither, the head may continue on the next line if it is a member or qualified.
    bool AfterParameterList() {
        std::size_t brace = line_.Find('{');
        std::size_t semi = line_.Find(';');
        if (semi != LineCursor::npos && (brace == LineCursor::npos || semi < brace)) { // a prototype
            p_.status = 0;
            ForgetDeclaration();
            line_.Trim();
            DropLeadingSemicolon();
            return !line_.empty();
        }
        if (brace == LineCursor::npos) {
            // At top level, an unqualified name with more text after its parentheses and no brace
            // is taken for something like a macro call; the remaining text is then read as a new
            // declaration.
            if (!InClass() && !QualifiedDefinition()) {
                p_.status = 0;
                ForgetDeclaration();
                return true;
            }
            line_.Trim();
            if (line_.StartsWith(":")) { // constructor initializer list
                p_.status = 9;
                AppendQToR();
                return true;
            }
            if (line_.View() == "const") {
                // Added without a blank, directly behind the parenthesis, as in "f()const"; the
                // qualifier thus looks the same whichever line it was written on.
                q_ += "const";
                AppendQToR();
                return false;
            }
            p_.status = 0;
            ForgetDeclaration();
            return true;
        }
        p_.status = 10;
        std::string_view before = Trim(line_.Prefix(brace));
        if (before == "const") {
            q_ += "const";
        } else if (!before.empty() && !InClass() && !QualifiedDefinition()) {
            p_.status = 0;
            ForgetDeclaration();
            return true;
        }
        // Counts the brace that opens the body, as it is dropped from the line before FunctionBody
        // counts the others.
        ++p_.bodyDepth;
        line_.Drop(brace + 1);
        line_.TrimFront();
        return true;
    }

    bool InitializerList() {
        std::size_t brace = line_.Find('{');
        std::string_view k = brace == LineCursor::npos ? line_.View() : line_.Prefix(brace);
        // Only a "const" with nothing after it, up to the brace or the end of the line, goes to R;
        // one inside the list is passed over.
        for (std::size_t at = k.find("const"); at != npos; at = k.find("const")) {
            k = Trim(k.substr(at + 5));
            if (k.empty()) R() += "const";
        }
        if (brace == LineCursor::npos) return false;
        // The line now begins with the brace, and AfterParameterList opens the body from there as
        // for a function without a list.
        p_.status = 8;
        line_.Drop(brace);
        return true;
    }

    bool FunctionBody() {
        // Joins what earlier lines left in R with this line's part. On the later lines of a body
        // both are empty, so one definition yields one tag.
        q_ = std::string(Trim(R() + q_));
        if (!q_.empty()) { // a definition has just been opened
            std::string prefix;
            // unused
            for (const std::string &scope : p_.scopes)
                prefix += scope + "::";
            NormalizedDeclaration normalized = NormalizeDeclaration(q_, prefix);
            // Newest first, with the number of the line on which the body opened.
            tags_.push_front(FunctionTag{std::move(normalized.signature),
                                         std::move(normalized.parameterNames), lineNumber_});
            ForgetDeclaration();
        }
        line_.CountBraces(p_.bodyDepth);
        // The body goes on in the next line with status 10 and the depth kept in the parser.
        if (p_.bodyDepth > 0) return false;
        p_.status = 0;
        line_.Trim();
        DropLeadingSemicolon();
        return !line_.empty();
    }

    DeclarationParser &p_;
    LineCursor line_;
    std::string q_;
    bool once_ = false;
    bool restInQAndR_ = false; // Q and R end in the span below, not yet copied
    std::size_t restBegin_ = 0, restEnd_ = 0;
    std::uint32_t lineNumber_;
    std::deque<FunctionTag> &tags_;
};

// The status, the scopes with their counters and R live in the parser and link the lines; q_ and
// the once-flag belong to the temporary object and end with it. Lines must therefore arrive in
// file order.
void DeclarationParser::ParseDeclarationLine(std::string_view line, std::uint32_t lineNumber,
                                             std::deque<FunctionTag> &tags) {
    LineParse(*this, line, lineNumber, tags).Run();
}

// Reduces a declaration to scope, name and parameter types, with the parameter names apart: "void
// Player::play(struct Song *s, int n[4])" becomes "Player::play(struct Song*,int[])" and "s:n".
// The return type is dropped. A scope passed in takes the place of one written in the text.
NormalizedDeclaration NormalizeDeclaration(std::string_view input, std::string_view scopeIn) {
    std::string text(Trim(input));
    TabsToBlanks(text);
    std::size_t open = text.find('(');
    std::string headText = text.substr(0, open);
    std::string parameterText, trailer;
    if (open != npos) {
        std::size_t close = text.find(')', open);
        parameterText = std::string(
            Trim(std::string_view(text).substr(open + 1, close == npos ? npos : close - open - 1)));
        if (close != npos) trailer = text.substr(close + 1);
    }

    std::string head(Trim(headText));
    // Turned into blanks, so that the name in "char *title" starts after the last blank.
    std::replace(head.begin(), head.end(), '*', ' ');
    std::replace(head.begin(), head.end(), '&', ' ');
    std::string returnPart, name;
    if (std::size_t lastBlank = head.rfind(' '); lastBlank != npos) {
        returnPart = head.substr(0, lastBlank);
        name = RemoveAll(head.substr(lastBlank + 1), " ");
        // The split is at the last colon: "A::B::f" moves "A::B::" to the return part and leaves
        // "f" as the name.
        if (std::size_t colon = name.rfind(':'); colon != npos) {
            AppendWithBlank(returnPart, name.substr(0, colon + 1));
            name.erase(0, colon + 1);
        }
    } else {
        // A head without a blank, such as the constructor "Foo::Foo", stays whole with its
        // qualifier.
        name = head;
    }

    std::string scope(scopeIn);
    std::string trimmedReturn(Trim(returnPart));
    if (scope.empty()) {
        // The class is the last word before the first "::": from "void A::B::" come "A" and the
        // remaining "B::", joined to "A::B::". Blanks around the colons are removed.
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
            std::string parameter(TrimFront(
                std::string_view(parameterText).substr(start, comma == npos ? npos : comma - start)));
            std::string type, parameterName;
            if (std::size_t blank = parameter.find(' '); blank == npos) {
                type = parameter;
            } else {
                type = parameter.substr(0, blank);
                parameterName = std::string(TrimFront(std::string_view(parameter).substr(blank + 1)));
                // Here the type takes two words, so "struct Song *s" is split after "Song" and not
                // after "struct".
                if (type == "struct") {
                    std::size_t end = parameterName.find(' ');
                    AppendWithBlank(type, parameterName.substr(0, end));
                    parameterName = end == npos
                                        ? std::string()
                                        : std::string(TrimFront(std::string_view(parameterName).substr(end)));
                }
                // Stars and ampersands written at the name move to the type, so "int *p" and "int*
                // p" give the same signature.
                while (!parameterName.empty() &&
                       (parameterName.front() == '*' || parameterName.front() == '&')) {
                    type += parameterName.front();
                    parameterName = std::string(TrimFront(std::string_view(parameterName).substr(1)));
                }
                // Each dimension adds "[]" without its size, and the name is then cut at the first
                // bracket.
                for (char c : parameterName)
                    if (c == '[') type += "[]";
                if (std::size_t bracket = parameterName.find('['); bracket != npos)
                    parameterName = std::string(TrimBack(std::string_view(parameterName).substr(0, bracket)));
            }
            // Both separators are written even for an unnamed parameter, which keeps types and
            // names in step: "int, char c" gives "int,char" and ":c". FunctionLabel depends on it.
            if (!first) {
                types += ",";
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

// Puts the names back behind their types: "Player::play(struct Song*,int[])" with "s:n" becomes
// "Player::play(struct Song* s,int n[])". Without names or a parenthesis the signature is returned
// as it is.
std::string FunctionLabel(std::string_view signature, std::string_view parameterNames) {
    std::size_t open = signature.find('(');
    if (parameterNames.empty() || open == std::string_view::npos) return std::string(signature);
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        std::size_t colon = parameterNames.find(':', start);
        names.push_back(parameterNames.substr(start, colon == std::string_view::npos ? std::string_view::npos
                                                                                     : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    std::string label(signature.substr(0, open + 1));
    std::size_t at = open + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        bool last = i + 1 == names.size();
        // A type ends at the next comma, the last one at the closing parenthesis.
        std::size_t end = last ? signature.find(')', at) : signature.find(',', at);
        if (end == std::string_view::npos) end = signature.size();
        std::string_view type = signature.substr(at, end - at);
        std::size_t bracket = type.find('[');
        label += type.substr(0, bracket);
        label += ' ';
        label += names[i];
        // Brackets belong behind the name, so the type is split around it.
        if (bracket != std::string_view::npos) label += type.substr(bracket);
        if (!last) label += ',';
        // Held at the end of the signature, because substr throws on a start beyond it when there
        // are more names than types.
        at = std::min(end + 1, signature.size());
    }
    // Adds the closing parenthesis and what follows it, such as "const".
    std::size_t close = signature.find(')', open);
    if (close != std::string_view::npos) label += signature.substr(close);
    return label;
}

} // namespace velmora::ramulo
