// lines: the add-in's code line calculator, opened through its command as the toolbar button
// opens it, run to the end of its count, and its list printed as text, JSON or CSV.
#include <algorithm>
#include <iostream>

#include "command.h"
#include "lumbrix/linecount/code_line_calculator.h"
#include "lumbrix/linecount/count_plan.h"
#include "messages.h"
#include "solution_place.h"
#include "tree_json.h"

namespace velmora::cli {
namespace {

using lumbrix::linecount::Row;
using lumbrix::linecount::RowKind;

const char *KindName(RowKind kind) {
    switch (kind) {
    case RowKind::ProjectName:
        return "project";
    case RowKind::File:
        return "file";
    case RowKind::UncountedFile:
        return "not-counted";
    case RowKind::ProjectTotal:
        return "project-total";
    case RowKind::SolutionName:
        return "solution";
    case RowKind::SolutionTotal:
        return "solution-total";
    }
    return "row";
}

// Quotes a field only when it holds a comma, a quote or a line feed, and doubles the quotes inside
// it: a"b becomes "a""b". Other text is returned unchanged.
std::string CsvField(const std::string &text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

void PrintText(const std::vector<Row> &rows) {
    // Each column is as wide as its title or its longest cell. Rows that print only their first
    // cell are left out of the measure, so a long project name does not push the numbers apart.
    // The same three kinds must be singled out in the printing loop below.
    std::array<std::size_t, lumbrix::linecount::kColumnCount> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = lumbrix::linecount::kColumns[c].title.size();
    for (const Row &row : rows)
        if (row.kind != RowKind::ProjectName && row.kind != RowKind::SolutionName &&
            row.kind != RowKind::UncountedFile)
            for (std::size_t c = 0; c < widths.size(); ++c)
                widths[c] = std::max(widths[c], row.cells[c].size());
    auto line = [&](const std::array<std::string, lumbrix::linecount::kColumnCount> &cells) {
        std::string out;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            std::string cell = cells[c];
            // The first column is padded on the right and the others on the left, so numbers line
            // up at their last digit: "42" in a column of width 5 gets three spaces in front. The
            // comparison keeps the unsigned subtraction from wrapping round.
            if (c == 0)
                cell.resize(std::max(cell.size(), widths[0]), ' ');
            else
                cell.insert(0, widths[c] > cell.size() ? widths[c] - cell.size() : 0, ' ');
            out += (c ? "  " : "") + cell;
        }
        // Empty cells at the end of a row would otherwise leave padding behind.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        std::cout << out << '\n';
    };
    std::array<std::string, lumbrix::linecount::kColumnCount> titles;
    for (std::size_t c = 0; c < titles.size(); ++c)
        titles[c] = std::string(lumbrix::linecount::kColumns[c].title);
    line(titles);
    for (const Row &row : rows) {
        if (row.kind == RowKind::ProjectName || row.kind == RowKind::SolutionName ||
            row.kind == RowKind::UncountedFile)
            std::cout << row.cells[0] << '\n';
        else
            line(row.cells);
    }
}

// Every row has the kind followed by all its cells, empty ones included, so the fields stay under
// their titles even for rows that carry only a name.
void PrintCsv(const std::vector<Row> &rows) {
    std::cout << "kind";
    for (const lumbrix::linecount::Column &column : lumbrix::linecount::kColumns)
        std::cout << ',' << CsvField(std::string(column.title));
    std::cout << '\n';
    for (const Row &row : rows) {
        std::cout << KindName(row.kind);
        for (const std::string &cell : row.cells)
            std::cout << ',' << CsvField(cell);
        std::cout << '\n';
    }
}

void PrintJson(const std::vector<Row> &rows) {
    // Indexed by cell position, so the keys must follow the column order and there must be one for
    // each cell. A new column needs a new key here.
    static const char *const kKeys[] = {"name",  "code",  "comment",      "mixed",
                                        "blank", "total", "comment_ratio"};
    std::cout << "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        std::cout << (r ? ",\n " : "\n ") << "{\"kind\": " << JsonString(KindName(row.kind));
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const std::string &cell = row.cells[c];
            // An empty cell loses its key altogether, while the name is written even when empty.
            // Cells after the first go out as they stand, without quotes.
            if (c > 0 && cell.empty()) continue;
            std::cout << ", " << JsonString(kKeys[c]) << ": " << (c == 0 ? JsonString(cell) : cell);
        }
        std::cout << "}";
    }
    std::cout << "\n]\n";
}

} // namespace

int RunLines(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    // Checked before the solution is opened, so wrong usage costs no loading.
    if (args.Flag("json") && args.Flag("csv")) throw UsageError("--json and --csv exclude each other");
    const std::optional<std::string> project = args.Value("project");

    CommandLineUi ui(Confirmation::Mode::Refuse);
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;

    // The report is made in the active project's folder: the project asked for, else the first.
    for (const auto &owned : session->GetIde().GetSolution().GetProjects()) {
        ide::Project *candidate = owned.get();
        // Entries that are null or have no full name cannot become the active project. The loop
        // stops at the first match, so a repeated name selects the earliest one.
        if (!candidate || candidate->FullName().empty()) continue;
        if (!project || candidate->Name() == *project) {
            session->GetIde().SelectProjects({candidate});
            break;
        }
    }

    std::vector<Row> rows;
    std::string problem;
    // Starts true when no project was asked for; otherwise it becomes true only if the callback
    // finds the project in the plan.
    bool projectFound = !project;
    // The callback fills the locals above by reference, so they must outlive the command run
    // below. Rows and status are read after the count has finished and before Cancel, while the
    // calculator still exists.
    ui.ExpectCodeLineCalculator([&](lumbrix::IdeServices &services) {
        lumbrix::linecount::CountPlan plan = lumbrix::linecount::PlanFromIde(services);
        if (project) {
            // Narrows the plan before the calculator takes it over, so other projects are not
            // counted. An unknown name leaves the plan empty, and that is reported after the
            // command returns.
            std::erase_if(plan.projects,
                          [&](const lumbrix::linecount::ProjectPlan &p) { return p.name != *project; });
            projectFound = !plan.projects.empty();
        }
        lumbrix::linecount::CodeLineCalculator calculator(std::move(plan));
        calculator.Start();
        calculator.WaitUntilFinished();
        rows = calculator.Rows();
        problem = calculator.Status();
        calculator.Cancel();
    });
    if (!session->GetIde().ExecuteCommand("Lumbrix.Connect.CodeLine") || !ui.AllAnswered()) {
        Report("the code line calculator could not be opened");
        return kExitFailed;
    }
    // Tested only after the callback is known to have been answered, since before that a false
    // value would say nothing about the solution.
    if (!projectFound) {
        Report("the solution has no project \"" + *project + "\"");
        return kExitFailed;
    }
    // A status text alone does not fail the command: if there are rows, they are still printed and
    // the exit status is done. Without rows nothing is printed, not even an empty JSON list.
    if (!problem.empty()) Report(problem);
    if (rows.empty()) return kExitFailed;
    if (args.Flag("json"))
        PrintJson(rows);
    else if (args.Flag("csv"))
        PrintCsv(rows);
    else
        PrintText(rows);
    return kExitDone;
}

} // namespace velmora::cli
