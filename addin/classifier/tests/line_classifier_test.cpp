// The line classifier in counting and strip mode, and its answer to ParseCommentState.
#include <gtest/gtest.h>

#include <sstream>

#include "lumbrix/classifier/line_classifier.h"
#include "lumbrix/classifier/parse_comment_state.h"

namespace velmora::lumbrix::classifier {
namespace {

using S = CommentState;

// One row of the counting table. The added field is the net change over the whole call, so a count
// that is taken back and then given again shows as 0.
struct CountCase {
    const char *name;
    S stateBefore;
    const char *line;
    LineCounts added; // code, comment, mixed, blank
    S stateAfter;
    bool continues;
};

// Every counter starts at 10 so that a line that takes back a count shows as a net change.
constexpr std::uint32_t kStart = 10;

// Each row is one CountLine call with its own starting state. In CommentCodeCommentIsMixedOnce the
// first comment counts as comment. The x before the second marker then turns the line into a mixed
// one: the comment count is taken back, and code, comment and mixed each gain one, giving 1, 1, 1,
// 0. In ContinuedCodeThenComment code goes from 10 to 9 for the continuation and back to 10 for
// the mixed line, so only comment and mixed show a change.
const CountCase kCountCases[] = {
    {"Empty", S::Normal, "", {0, 0, 0, 1}, S::Normal, false},
    {"BlanksOnly", S::Normal, " \t ", {0, 0, 0, 1}, S::Normal, false},
    {"Code", S::Normal, "x = 1;", {1, 0, 0, 0}, S::Normal, false},
    {"LineComment", S::Normal, "// note", {0, 1, 0, 0}, S::Normal, false},
    {"CodeThenLineComment", S::Normal, "x = 1; // note", {1, 1, 1, 0}, S::Normal, false},
    {"CodeAroundBlockComment", S::Normal, "x = 1; /* note */ y = 2;", {1, 1, 1, 0}, S::Normal, false},
    {"BlockCommentThenCodeIsNotMixed", S::Normal, "/* note */ x = 1;", {1, 1, 0, 0}, S::Normal, false},
    {"BlockCommentBegins", S::Normal, "/* begins", {0, 1, 0, 0}, S::InBlockComment, false},
    {"InsideBlockComment", S::InBlockComment, "still comment", {0, 1, 0, 0}, S::InBlockComment, false},
    {"BlockCommentEndsBeforeCode", S::InBlockComment, "ends */ x = 1;", {1, 1, 0, 0}, S::Normal, false},
    {"ContinuedMacro", S::Normal, "#define A(x) \\", {1, 0, 0, 0}, S::InContinuedCode, true},
    {"MacroContinuation", S::InContinuedCode, "(x + 1)", {0, 0, 0, 0}, S::Normal, false},
    {"ContinuedLineComment", S::Normal, "// note \\", {0, 1, 0, 0}, S::InContinuedLineComment, false},
    {"LineCommentContinuation", S::InContinuedLineComment, "more note", {0, 1, 0, 0}, S::Normal, false},
    // Beyond the worked rows.
    {"EmptyLineInBlockCommentIsBlank", S::InBlockComment, "", {0, 0, 0, 1}, S::InBlockComment, false},
    {"BackslashThenBlanksDoesNotContinue", S::Normal, "x = 1; \\  ", {1, 0, 0, 0}, S::Normal, false},
    {"MarkerInsideStringStartsComment", S::Normal, "s = \"http://host\";", {1, 1, 1, 0}, S::Normal, false},
    {"CommentCodeCommentIsMixedOnce", S::Normal, "/* a */ x /* b */", {1, 1, 1, 0}, S::Normal, false},
    {"CodeThenUnclosedBlockComment", S::Normal, "x = 1; /* begins", {1, 1, 1, 0}, S::InBlockComment, false},
    {"LineCommentInsideBlockComment", S::Normal, "/* // */ x;", {1, 1, 0, 0}, S::Normal, false},
    {"BlockCommentInsideLineComment", S::Normal, "// /* x", {0, 1, 0, 0}, S::Normal, false},
    {"ContinuationAfterClosedComment", S::Normal, "/* c */ x \\", {1, 1, 0, 0}, S::InContinuedCode, true},
    {"ContinuedCodeThenComment", S::InContinuedCode, "+ 1 // tail", {0, 1, 1, 0}, S::Normal, false},
    {"CarriageReturnOfCrLfIgnored", S::Normal, "#define B \\\r", {1, 0, 0, 0}, S::InContinuedCode, true},
    {"BlankLineKeepsContinuedCode", S::InContinuedCode, "", {0, 0, 0, 1}, S::InContinuedCode, false},
};

class Counting : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counting, ClassifiesTheLine) {
    const CountCase &c = GetParam();
    LineCounts counts{kStart, kStart, kStart, kStart};
    // A copy, because CountLine writes the next line's state through its reference and the table
    // row is const.
    S state = c.stateBefore;
    EXPECT_EQ(CountLine(c.line, state, counts), c.continues);
    const LineCounts expected{kStart + c.added.code, kStart + c.added.comment, kStart + c.added.mixed,
                              kStart + c.added.blank};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(state, c.stateAfter);
}

// The row name becomes the last part of the test name, so names must be unique within the table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, Counting, ::testing::ValuesIn(kCountCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Carries one state and one set of counters through ten lines. The first and third lines are
// comment, and the empty one between them is blank. The include is the first code line and the
// macro the second, since each continuation takes back one and adds one. The line declaring x adds
// to code, comment and mixed, and the last two lines add one comment each: code 3, comment 5,
// mixed 1, blank 1.
TEST(CountingFile, StateRunsThroughTheFile) {
    const char *text = "/* Heading\n"
                       "\n"
                       " * of the file */\n"
                       "#include \"A.h\"\n"
                       "#define SUM(a, b) \\\n"
                       "    ((a) + \\\n"
                       "     (b))\n"
                       "int x; // x\n"
                       "// one \\\n"
                       "   two\n";
    std::istringstream in(text);
    LineCounts counts;
    S state = S::Normal;
    // getline drops the line break, as the classifier expects, and yields no extra empty line
    // after the final break, which would have raised blank to 2.
    for (std::string line; std::getline(in, line);)
        CountLine(line, state, counts);
    // The three-line macro is one code line; the blank line inside the heading stays blank.
    EXPECT_EQ(counts, (LineCounts{3, 5, 1, 1}));
    EXPECT_EQ(state, S::Normal);
}

// With code at 0 there is nothing to take back, so the line simply counts as 1. An unguarded
// decrement would wrap to the largest 32-bit value, and the following increment would bring it
// back to 0, losing the line.
TEST(CountingFile, ContinuationAtTheStartOfAFileDoesNotWrapTheCounter) {
    LineCounts counts;
    S state = S::InContinuedCode;
    CountLine("y", state, counts);
    EXPECT_EQ(counts, (LineCounts{1, 0, 0, 0}));
}

struct StripCase {
    const char *name;
    S stateBefore;
    const char *line;
    const char *code;
    S stateAfter;
    bool continues;
};

// The first row shows how spacing survives: the blank before the comment is kept and the two after
// it are put back as two spaces, so a and b end up three spaces apart. In TwoBlockComments no
// blanks surround the markers, so the pieces join directly. Blanks at either end of the result are
// trimmed, which also removes the one left in front of a dropped backslash.
const StripCase kStripCases[] = {
    {"BlanksAfterCommentBecomeSpaces", S::Normal, "a /* c */  b", "a   b", S::Normal, false},
    {"ContinuedCodeLosesItsBackslash", S::Normal, "  #define A(x) \\", "#define A(x)", S::InContinuedCode,
     true},
    {"LineCommentRemoved", S::Normal, "int f(void); // f", "int f(void);", S::Normal, false},
    {"CommentOnly", S::Normal, "// all comment", "", S::Normal, false},
    {"OpenBlockComment", S::Normal, "int x; /* to be", "int x;", S::InBlockComment, false},
    {"ClosingBlockComment", S::InBlockComment, "continued */ int y;", "int y;", S::Normal, false},
    {"TwoBlockComments", S::Normal, "a/*1*/b/*2*/c", "abc", S::Normal, false},
    {"QuotedUrlIsCut", S::Normal, "s = \"http://h\";", "s = \"http:", S::Normal, false},
    {"Continuation", S::InContinuedCode, "  (x + 1)  ", "(x + 1)", S::Normal, false},
};

class Stripping : public ::testing::TestWithParam<StripCase> {};

TEST_P(Stripping, ReturnsTheCodeAndCountsTheLine) {
    const StripCase &c = GetParam();
    std::string line = c.line;
    S state = c.stateBefore;
    // Any start value would do; the line counter must advance by exactly one for each row, even
    // when the line holds no code.
    std::uint32_t lineCounter = 41;
    EXPECT_EQ(StripLine(line, state, lineCounter), c.continues);
    EXPECT_EQ(line, c.code);
    EXPECT_EQ(state, c.stateAfter);
    EXPECT_EQ(lineCounter, 42u);
}

INSTANTIATE_TEST_SUITE_P(Lines, Stripping, ::testing::ValuesIn(kStripCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ParseCommentState, WithoutCounterArrayStripsAndAdvancesTheLineCounter) {
    std::uint32_t lineCounter = 7;
    const auto answer = AnswerParseCommentState("#define A \\", 0, nullptr, &lineCounter);
    EXPECT_EQ(answer.isOk, 1);
    EXPECT_EQ(answer.countResults, nullptr);
    EXPECT_EQ(answer.funcPosLine, &lineCounter);
    EXPECT_EQ(lineCounter, 8u);

    // The backslash ends a comment here, not code, so the answer is 0, yet the line still advances
    // the counter from 8 to 9. The state is passed afresh as 0, so the continued line of the first
    // call has no influence.
    EXPECT_EQ(AnswerParseCommentState("#define A // \\", 0, nullptr, &lineCounter).isOk, 0);
    EXPECT_EQ(lineCounter, 9u);
}

// The line is mixed, so code, comment and mixed go from 1, 2, 3 to 2, 3, 4 while blank stays at 4.
// The line counter belongs to strip mode and is only handed back.
TEST(ParseCommentState, WithCounterArrayCountsInPlaceAndLeavesTheLineCounter) {
    std::uint32_t counters[4] = {1, 2, 3, 4};
    std::uint32_t lineCounter = 7;
    const auto answer = AnswerParseCommentState("x = 1; // note", 0, counters, &lineCounter);
    EXPECT_EQ(answer.isOk, 0);
    EXPECT_EQ(answer.countResults, counters);
    EXPECT_EQ(answer.funcPosLine, &lineCounter);
    EXPECT_EQ(counters[0], 2u);
    EXPECT_EQ(counters[1], 3u);
    EXPECT_EQ(counters[2], 4u);
    EXPECT_EQ(counters[3], 4u);
    EXPECT_EQ(lineCounter, 7u);

    AnswerParseCommentState("still comment", 1, counters, nullptr); // starts inside a comment
    EXPECT_EQ(counters[1], 4u);
}

// 4 is the first value past InContinuedCode, so it tests the edge of the accepted range. Both
// modes are tried, because the refusal must come before either of them writes through an address.
TEST(ParseCommentState, UnknownCommentStateIsRefusedAndTouchesNothing) {
    std::uint32_t counters[4] = {1, 2, 3, 4};
    std::uint32_t lineCounter = 7;
    // The cast gives both list elements the same pointer type; a bare nullptr beside the array
    // would not let the loop's list type be deduced.
    for (std::uint32_t *array : {static_cast<std::uint32_t *>(nullptr), counters}) {
        const auto answer = AnswerParseCommentState("x;", 4, array, &lineCounter);
        EXPECT_EQ(answer.isOk, 0);
        EXPECT_EQ(answer.countResults, array);
    }
    EXPECT_EQ(lineCounter, 7u);
    EXPECT_EQ(counters[0], 1u);
}

// A null counter array selects strip mode, and the null line counter is then skipped rather than
// advanced. The continuation is still answered.
TEST(ParseCommentState, NoAddressesAtAllIsHarmless) {
    EXPECT_EQ(AnswerParseCommentState("a \\", 0, nullptr, nullptr).isOk, 1);
}

} // namespace
} // namespace velmora::lumbrix::classifier
