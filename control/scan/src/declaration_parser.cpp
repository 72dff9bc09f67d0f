// The declaration parser, one logical line at a time. Class scopes nest without a fixed limit: the
// brace counters grow with the scope list.
#include "ramulo/scan/declaration_parser.h"

#include <algorithm>

#include "line_cursor.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo {
namespace {

constexpr auto npos = std::string::npos;

void trimInPlace(std::string &text) {
    text = std::string(Trim(text));
}
// A blank, then more text (written out: GCC 12 misreads `text += " " + more` at -O3).
void appendWithBlank(std::string &text, std::string_view more) {
    text += ' ';
    text += more;
}
void tabsToBlanks(std::string &text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
}

// A qualified name stands in text: a "::" with no "(" in front of it.
bool isQualified(const std::string &text) {
    std::size_t colons = text.find("::");
    if (colons == npos) return false;
    std::size_t paren = text.find('(');
    return paren == npos || paren > colons;
}

} // namespace

void CountBraces(std::string &line, int &depth) {
    LineCursor cursor(line);
    cursor.CountBraces(depth);
    line = cursor.str();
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
        Settle();
        if (p_.status == 6) p_.status = 0;
    }

  private:
    bool Step() {
        if (p_.status >= 6) Settle(); // the steps from 6 on read or extend R and Q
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

    std::string &u() { return p_.classHead; }
    std::string &r() { return p_.declaration; }
    bool inClass() const { return !p_.scopes.empty(); }
    int &scopeCounter() { return p_.scopeBraces.back(); }
    void pushScope(std::string name) {
        p_.scopes.push_back(std::move(name));
        p_.scopeBraces.push_back(0);
    }
    void popScope() {
        if (p_.scopes.empty()) return;
        p_.scopes.pop_back();
        p_.scopeBraces.pop_back();
    }
    void appendQToR() { appendWithBlank(r(), q_); }
    void forgetDeclaration() {
        r().clear();
        q_.clear();
        restInQAndR_ = false;
    }
    // A declaration without parentheses in a class body takes the whole rest of the line into Q
    // and R, and the next class head usually forgets both again: the rest is copied only when R
    // or Q is next looked at, so that a long line of such heads stays linear.
    void takeRestIntoQAndR() {
        restInQAndR_ = true;
        restBegin_ = line_.restBegin();
        restEnd_ = line_.restEnd();
    }
    void Settle() {
        if (!restInQAndR_) return;
        restInQAndR_ = false;
        q_ += line_.span(restBegin_, restEnd_);
        appendQToR();
    }
    // At top level only a qualified definition may continue: R, or else Q, names one.
    bool qualifiedDefinition() const { return isQualified(p_.declaration) || isQualified(q_); }
    void dropLeadingSemicolon() {
        if (!line_.empty() && line_.front() == ';') line_.drop(1);
    }

    bool Neutral() {
        line_.trim();
        if (line_.empty() || line_.front() == '#') return false;
        for (std::string_view keyword : {"class", "struct", "union"}) {
            if (!line_.startsWith(keyword)) continue;
            std::string_view rest = line_.view().substr(keyword.size());
            if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t' && rest.front() != '{') break;
            p_.status = 1;
            line_.drop(keyword.size());
            line_.trimFront();
            return !line_.empty();
        }
        p_.status = inClass() ? 5 : 6;
        return true;
    }

    bool ClassHeadFirstLine() {
        std::size_t semi = line_.find(';');
        std::size_t brace = line_.find('{');
        if (semi != LineCursor::npos &&
            (brace == LineCursor::npos || semi < brace)) { // a forward declaration
            p_.status = 0;
            line_.drop(semi + 1);
            line_.trimFront();
            return !line_.empty();
        }
        p_.status = 2;
        if (brace == LineCursor::npos) {
            u() += line_.view();
            return false;
        }
        p_.status = 3;
        appendWithBlank(u(), line_.prefix(brace));
        line_.drop(brace);
        return true;
    }

    bool ClassHeadContinued() {
        std::size_t brace = line_.find('{');
        if (brace == LineCursor::npos) {
            appendWithBlank(u(), line_.view());
            return false;
        }
        p_.status = 3;
        appendWithBlank(u(), line_.prefix(brace));
        line_.drop(brace);
        return true;
    }

    bool ClassHeadComplete() {
        tabsToBlanks(u());
        trimInPlace(u());
        if (u().empty()) {
            p_.status = 4;
            pushScope("");
            return true;
        }
        // The name: the head cut at its base list, then the word after a leading one (a macro).
        std::string name(TrimBack(std::string_view(u()).substr(0, u().find(':'))));
        if (std::size_t blank = name.find(' '); blank != npos)
            name = std::string(TrimFront(name.substr(blank + 1)));
        if (name.find(' ') != npos) { // no class definition after all
            p_.status = 6;
            Settle(); // before the buffer that the rest lies in is replaced
            appendWithBlank(u(), line_.view());
            line_.assign(std::move(u()));
            u().clear();
            return true;
        }
        p_.status = 4;
        pushScope(std::move(name));
        u().clear();
        return true;
    }

    bool WaitingForClassBody() {
        if (!inClass()) pushScope("");
        std::size_t semi = line_.find(';');
        std::size_t brace = line_.find('{');
        if (semi != LineCursor::npos && (brace == LineCursor::npos || semi < brace)) {
            popScope();
            p_.status = 0;
            line_.drop(semi + 1);
            return !line_.empty();
        }
        if (brace == LineCursor::npos) return false;
        p_.status = 5;
        if (once_) {
            once_ = false;
            forgetDeclaration();
        }
        ++scopeCounter();
        line_.drop(brace + 1);
        line_.trim();
        return !line_.empty();
    }

    bool InClassBody() {
        if (!inClass()) {
            p_.status = 6;
            return true;
        }
        if (line_.startsWith("{")) {
            ++scopeCounter();
            line_.drop(1);
            line_.trimFront();
            if (once_) {
                once_ = false;
                forgetDeclaration();
            }
            return true;
        }
        if (line_.startsWith("}")) {
            --scopeCounter();
            line_.drop(1);
            line_.trimFront();
            if (scopeCounter() == 0) {
                p_.status = 0;
                popScope();
                return true;
            }
        }
        if (once_) {
            p_.status = 0;
            return false;
        }
        p_.status = 6;
        return true;
    }

    bool Declaration() {
        std::size_t paren = line_.find('(');
        std::size_t semi = line_.find(';');
        if (paren != LineCursor::npos) {
            p_.status = 7;
            // Only a qualifier written on earlier lines survives in R.
            if (r().find("::") == npos && line_.findDoubleColon() != 0 && paren != 0) r().clear();
            q_ += line_.prefix(paren + 1);
            line_.drop(paren + 1);
            line_.trim();
            if (!line_.empty()) return true;
            appendQToR();
            return false;
        }
        if (semi == LineCursor::npos) {
            line_.trimFront();
            if (!line_.startsWith("::") && r().find("::") == npos) r().clear();
            if (!inClass()) {
                q_ += line_.view();
                appendQToR();
                return false; // at the end of the line the status goes back to 0
            }
            takeRestIntoQAndR();
            p_.status = 0;
            once_ = true;
            return true;
        }
        // a variable or type declaration
        p_.status = 0;
        line_.trim();
        dropLeadingSemicolon();
        forgetDeclaration();
        if (once_) return false;
        once_ = true;
        return !line_.empty();
    }

    bool ParameterList() { // the first ")" closes it
        std::size_t close = line_.find(')');
        if (close == LineCursor::npos) {
            q_ += line_.view();
            appendQToR();
            return false;
        }
        p_.status = 8;
        q_ += line_.prefix(close + 1);
        line_.drop(close + 1);
        line_.trim();
        if (!line_.empty()) return true;
        appendQToR();
        return false;
    }

    bool AfterParameterList() {
        std::size_t brace = line_.find('{');
        std::size_t semi = line_.find(';');
        if (semi != LineCursor::npos && (brace == LineCursor::npos || semi < brace)) { // a prototype
            p_.status = 0;
            forgetDeclaration();
            line_.trim();
            dropLeadingSemicolon();
            return !line_.empty();
        }
        if (brace == LineCursor::npos) {
            if (!inClass() && !qualifiedDefinition()) {
                p_.status = 0;
                forgetDeclaration();
                return true;
            }
            line_.trim();
            if (line_.startsWith(":")) { // constructor initializer list
                p_.status = 9;
                appendQToR();
                return true;
            }
            if (line_.view() == "const") {
                q_ += "const";
                appendQToR();
                return false;
            }
            p_.status = 0;
            forgetDeclaration();
            return true;
        }
        p_.status = 10;
        std::string_view before = Trim(line_.prefix(brace));
        if (before == "const") {
            q_ += "const";
        } else if (!before.empty() && !inClass() && !qualifiedDefinition()) {
            p_.status = 0;
            forgetDeclaration();
            return true;
        }
        ++p_.bodyDepth;
        line_.drop(brace + 1);
        line_.trimFront();
        return true;
    }

    bool InitializerList() {
        std::size_t brace = line_.find('{');
        std::string_view k = brace == LineCursor::npos ? line_.view() : line_.prefix(brace);
        for (std::size_t at = k.find("const"); at != npos; at = k.find("const")) {
            k = Trim(k.substr(at + 5));
            if (k.empty()) r() += "const";
        }
        if (brace == LineCursor::npos) return false;
        p_.status = 8;
        line_.drop(brace);
        return true;
    }

    bool FunctionBody() {
        q_ = std::string(Trim(r() + q_));
        if (!q_.empty()) { // a definition has just been opened
            std::string prefix;
            for (const std::string &scope : p_.scopes)
                prefix += scope + "::";
            NormalizedDeclaration normalized = NormalizeDeclaration(q_, prefix);
            tags_.push_front(FunctionTag{std::move(normalized.signature),
                                         std::move(normalized.parameterNames), lineNumber_});
            forgetDeclaration();
        }
        line_.CountBraces(p_.bodyDepth);
        if (p_.bodyDepth > 0) return false;
        p_.status = 0;
        line_.trim();
        dropLeadingSemicolon();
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

void DeclarationParser::ParseDeclarationLine(std::string_view line, std::uint32_t lineNumber,
                                             std::deque<FunctionTag> &tags) {
    LineParse(*this, line, lineNumber, tags).Run();
}

NormalizedDeclaration NormalizeDeclaration(std::string_view input, std::string_view scopeIn) {
    std::string text(Trim(input));
    tabsToBlanks(text);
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
    std::replace(head.begin(), head.end(), '*', ' ');
    std::replace(head.begin(), head.end(), '&', ' ');
    std::string returnPart, name;
    if (std::size_t lastBlank = head.rfind(' '); lastBlank != npos) {
        returnPart = head.substr(0, lastBlank);
        name = RemoveAll(head.substr(lastBlank + 1), " ");
        if (std::size_t colon = name.rfind(':'); colon != npos) {
            appendWithBlank(returnPart, name.substr(0, colon + 1));
            name.erase(0, colon + 1);
        }
    } else {
        name = head;
    }

    std::string scope(scopeIn);
    std::string trimmedReturn(Trim(returnPart));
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
            std::string parameter(TrimFront(
                std::string_view(parameterText).substr(start, comma == npos ? npos : comma - start)));
            std::string type, parameterName;
            if (std::size_t blank = parameter.find(' '); blank == npos) {
                type = parameter;
            } else {
                type = parameter.substr(0, blank);
                parameterName = std::string(TrimFront(std::string_view(parameter).substr(blank + 1)));
                if (type == "struct") {
                    std::size_t end = parameterName.find(' ');
                    appendWithBlank(type, parameterName.substr(0, end));
                    parameterName = end == npos
                                        ? std::string()
                                        : std::string(TrimFront(std::string_view(parameterName).substr(end)));
                }
                while (!parameterName.empty() &&
                       (parameterName.front() == '*' || parameterName.front() == '&')) {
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
        std::size_t end = last ? signature.find(')', at) : signature.find(',', at);
        if (end == std::string_view::npos) end = signature.size();
        std::string_view type = signature.substr(at, end - at);
        std::size_t bracket = type.find('[');
        label += type.substr(0, bracket);
        label += ' ';
        label += names[i];
        if (bracket != std::string_view::npos) label += type.substr(bracket);
        if (!last) label += ',';
        at = std::min(end + 1, signature.size());
    }
    std::size_t close = signature.find(')', open);
    if (close != std::string_view::npos) label += signature.substr(close);
    return label;
}

} // namespace velmora::ramulo
