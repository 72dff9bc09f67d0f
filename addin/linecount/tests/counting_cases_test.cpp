// What the list shows for one project of the solution, case by case: the file rows and the
// project's total, from files written to disk and counted by the calculator.
#include <gtest/gtest.h>

#include <utility>

#include "calculator_fixture.h"
#include "lumbrix/linecount/file_count.h"

namespace velmora::lumbrix::linecount {
namespace {

using Cells = std::array<std::string, kColumnCount>;

struct CountCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files; // path below the project's folder, text
    std::vector<Cells> fileRows;
    Cells total;
};
void PrintTo(const CountCase &c, std::ostream *out) {
    *out << c.name;
}

const std::string kTenLines = "// heading\n"
                              "#include <stdio.h>\n"
                              "\n"
                              "/* a block\n"
                              "   still the block */\n"
                              "int main(void)\n"
                              "{\n"
                              "    return 0; // done\n"
                              "\n"
                              "}\n";

const std::vector<CountCase> kCases = {
    {"TenLineFile",
     {{"main.c", kTenLines}},
     {{"main.c", "5", "4", "1", "2", "8", "0.80"}},
     {"Total Lines", "5", "4", "1", "2", "8", "0.80"}},
    {"CommentsOnly",
     {{"notes.h", "// one\n/* two\n three */\n"}},
     {{"notes.h", "0", "3", "0", "0", "3", "1.00"}},
     {"Total Lines", "0", "3", "0", "0", "3", "1.00"}},
    {"EmptyFile",
     {{"empty.c", ""}},
     {{"empty.c", "0", "0", "0", "0", "0", "0.00"}},
     {"Total Lines", "0", "0", "0", "0", "0", "0.00"}},
    {"BlanksOnlyHaveNoRatio",
     {{"blank.c", "\n  \n\t\n"}},
     {{"blank.c", "0", "0", "0", "3", "0", "0.00"}},
     {"Total Lines", "0", "0", "0", "3", "0", "0.00"}},
    {"ProjectWithoutFiles", {}, {}, {"Total Lines", "0", "0", "0", "0", "0", "0.00"}},
    // Code after a block comment that closes on its line is code and comment, not mixed, so
    // TTL counts that line twice.
    {"BlockCommentClosesBeforeCode",
     {{"close.c", "/* one\n   two */ x = 1;\n"}},
     {{"close.c", "1", "2", "0", "0", "3", "2.00"}},
     {"Total Lines", "1", "2", "0", "0", "3", "2.00"}},
    {"ListedAfterTheLastSlash",
     {{"src/deep/lamp.c", "x = 1;\n"}},
     {{"lamp.c", "1", "0", "0", "0", "1", "0.00"}},
     {"Total Lines", "1", "0", "0", "0", "1", "0.00"}},
    {"CarriageReturnsAreLineEnds",
     {{"crlf.c", "a = 1; \\\r\n  b;\r\n\r\n// c\r\n"}},
     {{"crlf.c", "1", "1", "0", "1", "2", "1.00"}},
     {"Total Lines", "1", "1", "0", "1", "2", "1.00"}},
    {"LastLineWithoutLineEnd",
     {{"tail.c", "a;\nb; // c"}},
     {{"tail.c", "2", "1", "1", "0", "2", "0.50"}},
     {"Total Lines", "2", "1", "1", "0", "2", "0.50"}},
    // The totals are sums of the files; the ratio is worked out again from the summed figures.
    {"ProjectSumsItsFiles",
     {{"a.c", kTenLines}, {"b.h", "// only a comment\n"}, {"c.c", "w;\nx;\ny;\nz;\n"}},
     {{"a.c", "5", "4", "1", "2", "8", "0.80"},
      {"b.h", "0", "1", "0", "0", "1", "1.00"},
      {"c.c", "4", "0", "0", "0", "4", "0.00"}},
     {"Total Lines", "9", "5", "1", "2", "13", "0.56"}},
};

class CountingCases : public testing::FolderFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountingCases, ListsEachFileAndTheProjectTotal) {
    const CountCase &c = GetParam();
    std::filesystem::create_directories(Path("lamp"));
    ProjectPlan project{"Lamp", {}};
    for (const auto &[name, text] : c.files)
        project.files.push_back(WriteFile("lamp/" + name, text));
    CodeLineCalculator calculator(CountPlan{"demo", Path("lamp/$PrjCL.txt"), {project}, {}});
    CountToEnd(calculator);

    std::vector<Cells> expected{{"Lamp", "", "", "", "", "", ""}};
    expected.insert(expected.end(), c.fileRows.begin(), c.fileRows.end());
    expected.push_back(c.total);
    expected.push_back({"demo", "", "", "", "", "", ""});
    Cells solutionTotal = c.total;
    solutionTotal[0] = "Solution Total Lines";
    expected.push_back(solutionTotal);

    std::vector<Cells> shown;
    for (const Row &row : calculator.Rows())
        shown.push_back(row.cells);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(calculator.Progress().state, CountState::Done);
    EXPECT_TRUE(calculator.CanSave());
}

INSTANTIATE_TEST_SUITE_P(Calculator, CountingCases, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return info.param.name; });

TEST(ListedFileName, TakesThePartAfterTheLastSeparatorOfPathsLongerThanFourCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/ann/demo/src/Lamp.c", "Lamp.c"},
        {"C:\\demo\\src/Lamp.c", "Lamp.c"},
        {"src\\Lamp.h", "Lamp.h"},
        {"Lamp.c", "Lamp.c"},
        {"/a.c", "/a.c"}, // four characters: kept whole
        {"/ab.c", "ab.c"},
        {"", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(ListedFileName(path), name) << path;
}

// A total too large for 32 bits stays at the largest value rather than wrapping to a small one.
TEST(LineFigures, SumsStopAtTheLargestValue) {
    constexpr std::uint32_t kLargest = 0xFFFFFFFFu;
    LineFigures sum{kLargest - 1, 1, 0, 0, kLargest - 1};
    sum += LineFigures{5, 1, 0, 0, 6};
    EXPECT_EQ(sum, (LineFigures{kLargest, 2, 0, 0, kLargest}));
    EXPECT_EQ(FiguresRow(RowKind::ProjectTotal, "Total Lines", sum).cells[1], "4294967295");
}

class CountedFile : public testing::FolderFixture {};

// A file is read in pieces; lines that run across the pieces' ends count as in one piece.
TEST_F(CountedFile, LinesLongerThanAReadPieceCountAsInMemory) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += std::string(static_cast<std::size_t>(37000 + i), 'x') + " /* c */ y;\r\n";
        text += "/* open\n" + std::string(300000, ' ') + "\n close */ z;\n\n";
    }
    const FileCount counted = CountFile(WriteFile("long.c", text));
    ASSERT_EQ(counted.outcome, FileCount::Outcome::Counted);
    EXPECT_EQ(counted.figures, CountText(text));
    EXPECT_EQ(counted.figures, (LineFigures{80, 120, 40, 80, 160}));
}

} // namespace
} // namespace velmora::lumbrix::linecount
