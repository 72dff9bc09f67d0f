/*
 * Runs declaration text through the parser and compares the results as plain strings. Whole
 * snippets go through Parse, which keeps one DeclarationParser for all lines, so an open class, a
 * half-read parameter list or a function body carries over from one line to the next.
 * NormalizeDeclaration and CountBraces are also called directly, on a single text and without a
 * parser object. A tag carries its signature and its parameter names apart, and FunctionLabel
 * joins the two again for display.
 */
#include "ramulo/scan/declaration_parser.h"

#include <gtest/gtest.h>

#include "ramulo/model/node_labels.h"

namespace velmora::ramulo {
namespace {

// Feeds each line (trimmed, skipping empty ones, as the scanner does) and returns the tags
// in file order as "signature|names|line".
std::vector<std::string> Parse(const std::vector<std::string> &lines) {
    DeclarationParser parser;
    std::deque<FunctionTag> tags;
    std::uint32_t number = 0;
    for (const std::string &line : lines) {
        // Counted before the test for an empty line, so a tag's line is the 1-based position in
        // the input even when empty lines were skipped.
        ++number;
        std::string trimmed(Trim(line));
        if (!trimmed.empty()) parser.ParseDeclarationLine(trimmed, number, tags);
    }
    std::vector<std::string> out;
    // The parser adds a new tag at the front, so the deque is walked from the back to get file
    // order.
    for (auto it = tags.rbegin(); it != tags.rend(); ++it)
        out.push_back(it->signature + "|" + it->parameterNames + "|" + std::to_string(it->line));
    return out;
}

using Tags = std::vector<std::string>;

TEST(NormalizeDeclaration, ExamplesTable) {
    struct Case {
        const char *text;
        const char *signature;
        const char *names;
        const char *label;
    } cases[] = {
        {"int CCtrl::OnDraw(HDC hdc, char *buf[10]) const", "CCtrl::OnDraw(HDC,char*[]) const", "hdc:buf",
         "CCtrl::OnDraw(HDC hdc,char* buf[]) const"},
        {"Entry: Idle(struct SME_APP_T *pApp, struct SME_EVENT_T *pEvent)",
         "Idle(struct SME_APP_T*,struct SME_EVENT_T*)", "pApp:pEvent",
         "Idle(struct SME_APP_T* pApp,struct SME_EVENT_T* pEvent)"},
        {"static\tvoid  f(void)", "f(void)", "", "f(void)"},
        {"void g()", "g()", "", "g()"},
        {"int A::B::h(int &r, long n)", "A::B::h(int&,long)", "r:n", "A::B::h(int& r,long n)"},
        {"char **names(int count, char *argv[][4])", "names(int,char*[][])", "count:argv",
         "names(int count,char* argv[][])"},
    };
    // The return type, "static" and an "Entry:" prefix are dropped, and so are array sizes: "char
    // *argv[][4]" gives the type "char*[][]" and the name "argv". Names are joined by ":" and
    // matched to the types by position, so the label is built from these two parts and not from
    // the source text. "(void)" and "()" stay different signatures.
    for (const Case &c : cases) {
        NormalizedDeclaration n = NormalizeDeclaration(c.text, "");
        EXPECT_EQ(n.signature, c.signature) << c.text;
        EXPECT_EQ(n.parameterNames, c.names) << c.text;
        EXPECT_EQ(FunctionLabel(n.signature, n.parameterNames), c.label) << c.text;
    }
    // The second argument is the enclosing scope with its closing "::", put directly before the
    // name.
    EXPECT_EQ(NormalizeDeclaration("void Go()", "Outer::Inner::").signature, "Outer::Inner::Go()");
}

TEST(DeclarationParser, FreeFunctionsAndPrototypes) {
    EXPECT_EQ(Parse({"int f(int a)", "{", "  return a;", "}"}), Tags{"f(int)|a|2"});
    EXPECT_EQ(Parse({"int f(int a);"}), Tags{});
    EXPECT_EQ(Parse({"int f(int a) { return a; }", "void g(void) {", "}"}),
              (Tags{"f(int)|a|1", "g(void)||2"}));
    EXPECT_EQ(Parse({"static int", "count(const char *text,", "      int n)", "{", "}"}),
              Tags{"count(const,int)|char *text:n|4"});
}

TEST(DeclarationParser, ClassesAndQualifiedDefinitions) {
    EXPECT_EQ(Parse({"class CFoo : public CBar", "{", "public:", "  void Go() {}",
                     "  int Size() const { return 0; }", "};", "int after(int x) {", "}"}),
              (Tags{"CFoo::Go()||4", "CFoo::Size()const||5", "after(int)|x|7"}));
    EXPECT_EQ(Parse({"void CFoo::Go()", "{", "}"}), Tags{"CFoo::Go()||2"});
    // A comment between the head and its brace ends the qualified definition.
    EXPECT_EQ(Parse({"void CFoo::Go()", "// comment", "{", "}"}), Tags{});
    EXPECT_EQ(Parse({"CFoo::CFoo(int a)", "  : m_a(a), m_b(0)", "{", "}"}), Tags{"CFoo::CFoo(int)|a|3"});
    EXPECT_EQ(Parse({"struct Outer {", "  struct Inner {", "    void Deep() { }", "  };",
                     "  void Shallow() { }", "};"}),
              (Tags{"Outer::Inner::Deep()||3", "Outer::Shallow()||5"}));
    EXPECT_EQ(Parse({"class CFwd;", "void after(void) {", "}"}), Tags{"after(void)||2"});
}

TEST(DeclarationParser, BodiesLiteralsAndMacros) {
    EXPECT_EQ(Parse({"void f(void)", "{", "  puts(\"}\");", "  char c = '}';", "}", "void g(void) {", "}"}),
              (Tags{"f(void)||2", "g(void)||6"}));
    // A multi-line macro arrives joined, starting with "#".
    EXPECT_EQ(Parse({"#define BODY(x) int x(void) \\ { return 0; }"}), Tags{});
    // The first ")" closes the list: a function pointer parameter cuts the signature there,
    // and the tag's own label normalizes back to the same signature.
    DeclarationParser parser;
    std::deque<FunctionTag> tags;
    for (const char *line : {"class CFoo {", "void On(void (*cb)(int), int n) { }", "};"})
        parser.ParseDeclarationLine(line, 1, tags);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].signature, "CFoo::On(void)");
    EXPECT_EQ(NormalizeDeclaration(FunctionLabel(tags[0].signature, tags[0].parameterNames), "").signature,
              tags[0].signature);
}

TEST(DeclarationParser, DeepClassNestingHasNoFixedLimit) {
    std::vector<std::string> lines;
    for (int i = 0; i < 150; ++i)
        lines.push_back("struct S" + std::to_string(i) + " {");
    lines.push_back("void f() { }");
    for (int i = 0; i < 150; ++i)
        lines.push_back("};");
    lines.push_back("void top() { }");
    Tags tags = Parse(lines);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_TRUE(tags[0].starts_with("S0::S1::")) << tags[0];
    EXPECT_TRUE(tags[0].find("S149::f()") != std::string::npos);
    EXPECT_EQ(tags[1], "top()||302");
}

TEST(CountBraces, StopsAtZeroAndSkipsLiterals) {
    struct Case {
        const char *line;
        int depthIn, depthOut;
        const char *rest;
    } cases[] = {
        {"x = 1; } int y;", 1, 0, "int y;"}, {"{ { } ", 1, 2, ""},
        {"s = \"{\"; }", 1, 0, ""},          {"c = '{'; }", 1, 0, ""},
        {"s = \"\\\"{\"; } z", 1, 0, "z"},   {"no braces", 3, 3, "no braces"},
    };
    for (const Case &c : cases) {
        std::string line = c.line;
        int depth = c.depthIn;
        // Both arguments are changed in place. In the first case the "}" takes the depth from 1 to
        // 0, the count stops there and "int y;" is left for the caller without its leading blank.
        // "{ { } " goes 1, 2, 3, 2 and is used up, while a line without braces comes back whole.
        // An escaped quote does not end a literal, so the brace after it is still skipped.
        CountBraces(line, depth);
        EXPECT_EQ(depth, c.depthOut) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

} // namespace
} // namespace velmora::ramulo
