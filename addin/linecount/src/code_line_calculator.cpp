// The code line calculator. start() makes the report beside "$PrjCL.txt" under a hidden name and
// starts the worker thread, which reads and classifies one file at a time, adds each row under a
// lock, writes the report and tells the listener after every row. At the end the report is renamed
// into place and Save is offered. cancel() (Cancel, the close box, or destroying the calculator)
// stops the worker between two pieces of a file, waits for it and deletes the report.
//
// - A file that cannot be read (missing, a folder, a pipe or device, unreadable, larger than 64
//   MiB) gets the row "NAME (not counted: REASON)" without figures and a matching report line, and
//   adds nothing to the totals; the count goes on. Counting it as empty would show wrong totals as
//   right ones; stopping the count would let one stale entry hide the whole solution's figures.
// - The report cannot be made when there is no active project with a folder, the folder takes no
//   new file, or the path is a file of the solution: the list stays empty, Save is not offered (it
//   asks nothing), and status() says why. A report that fails while being written leaves the list
//   and no report.
// - The save dialog opens in the user's home folder with the default name "SOLUTION-linecount.txt";
//   the default extension "txt" goes onto a name without one.
#include "linecount/code_line_calculator.h"

#include <cstdlib>
#include <unistd.h>

#include "linecount/file_count.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "protected_files.h"
#include "replacement_file.h"
#include "report_text.h"
#include "save_copy.h"

namespace velmora::lumbrix::linecount {
namespace {

std::string quoted(const std::string &path) {
    return "\"" + path + "\"";
}

// The save dialog opens in the user's home folder, the desktop's usual place for a new document.
std::string homeFolder() {
    const char *home = std::getenv("HOME");
    return home && *home ? home : "/";
}

} // namespace

CodeLineCalculator::CodeLineCalculator(CountPlan plan)
    : plan_(std::move(plan)), solutionFiles_(std::make_unique<ProtectedFiles>(plan_.solutionFiles)) {
    for (const ProjectPlan &project : plan_.projects)
        progress_.filesTotal += project.files.size();
}

CodeLineCalculator::~CodeLineCalculator() {
    cancel();
    waitUntilFinished();
}

void CodeLineCalculator::start(CountListener *listener) {
    if (started_ || closed_) return;
    started_ = true;
    listener_ = listener;
    std::string problem;
    std::string error;
    if (plan_.reportPath.empty()) {
        problem = "No report can be made: the solution has no active project with a folder.";
    } else if (solutionFiles_->contains(plan_.reportPath)) {
        problem =
            "The report " + quoted(plan_.reportPath) + " cannot be created: it is a file of the solution.";
    } else if (!(report_ = ReplacementFile::create(plan_.reportPath, error))) {
        problem = "The report " + quoted(plan_.reportPath) + " cannot be created: " + error + ".";
    }
    if (!problem.empty()) {
        {
            std::lock_guard lock(mutex_);
            reportProblem_ = problem;
        }
        finish(CountState::NoReport);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        progress_.state = CountState::Counting;
    }
    worker_ = std::thread([this] { count(); });
}

void CodeLineCalculator::count() {
    report_->write(report::solutionHeading(plan_.solutionName));
    LineFigures solution;
    for (const ProjectPlan &project : plan_.projects) {
        if (stop_.load() || !countProject(project, solution)) {
            report_->discard();
            finish(CountState::Stopped);
            return;
        }
    }
    addRow(nameRow(RowKind::SolutionName, plan_.solutionName));
    addRow(figuresRow(RowKind::SolutionTotal, kSolutionTotalLabel, solution));
    report_->write(report::solutionEnd(solution));
    std::string error;
    const bool written = report_->commit(error);
    {
        std::lock_guard lock(mutex_);
        reportWritten_ = written;
        if (!written)
            reportProblem_ = "The report " + quoted(plan_.reportPath) + " could not be written: " + error +
                             ". The figures are shown, but they cannot be saved.";
    }
    finish(CountState::Done);
}

bool CodeLineCalculator::countProject(const ProjectPlan &project, LineFigures &solution) {
    report_->write(report::projectHeading(project.name));
    addRow(nameRow(RowKind::ProjectName, project.name));
    LineFigures figures;
    for (const std::string &path : project.files) {
        if (!countFileOf(path, figures)) return false;
    }
    addRow(figuresRow(RowKind::ProjectTotal, kProjectTotalLabel, figures));
    report_->write(report::projectEnd(figures));
    solution += figures;
    return true;
}

bool CodeLineCalculator::countFileOf(const std::string &path, LineFigures &project) {
    if (stop_.load()) return false;
    const FileCount count = countFile(path, &stop_);
    const std::string name = listedFileName(path);
    switch (count.outcome) {
    case FileCount::Outcome::Stopped:
        return false;
    case FileCount::Outcome::NotCounted:
        report_->write(report::uncountedLine(name, count.reason));
        addFileRow(uncountedRow(name, count.reason), true);
        return true;
    case FileCount::Outcome::Counted:
        break;
    }
    project += count.figures;
    report_->write(report::figuresLine(name, count.figures));
    addFileRow(figuresRow(RowKind::File, name, count.figures), false);
    return true;
}

void CodeLineCalculator::addRow(Row row) {
    {
        std::lock_guard lock(mutex_);
        rows_.push_back(std::move(row));
        progress_.rows = rows_.size();
    }
    notify();
}

void CodeLineCalculator::addFileRow(Row row, bool notCounted) {
    {
        std::lock_guard lock(mutex_);
        rows_.push_back(std::move(row));
        progress_.rows = rows_.size();
        ++progress_.filesDone;
        if (notCounted) ++progress_.filesNotCounted;
    }
    notify();
}

void CodeLineCalculator::finish(CountState state) {
    {
        std::lock_guard lock(mutex_);
        progress_.state = state;
    }
    notify();
}

void CodeLineCalculator::notify() {
    if (listener_) listener_->countChanged(progress());
}

CountProgress CodeLineCalculator::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

std::vector<Row> CodeLineCalculator::rows(std::size_t first) const {
    std::lock_guard lock(mutex_);
    if (first >= rows_.size()) return {};
    return {rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.end()};
}

std::string CodeLineCalculator::status() const {
    std::lock_guard lock(mutex_);
    switch (progress_.state) {
    case CountState::NoReport:
        return reportProblem_;
    case CountState::Stopped:
        return "The count was stopped.";
    case CountState::Done:
        break;
    case CountState::NotStarted:
    case CountState::Counting:
        return {};
    }
    std::string text = reportProblem_;
    if (progress_.filesNotCounted > 0) {
        if (!text.empty()) text += " ";
        text += progress_.filesNotCounted == 1
                    ? std::string("1 file could not be counted")
                    : std::to_string(progress_.filesNotCounted) + " files could not be counted";
        text += "; the list says why.";
    }
    return text;
}

std::string CodeLineCalculator::helpPage() const {
    return lumbrix::helpTopicPath(lumbrix::helpFilePath(), kHelpTopic);
}

void CodeLineCalculator::requestStop() {
    stop_.store(true);
}

void CodeLineCalculator::waitUntilFinished() {
    if (worker_.joinable()) worker_.join();
}

bool CodeLineCalculator::canSave() const {
    if (closed_) return false;
    std::lock_guard lock(mutex_);
    return progress_.state == CountState::Done && reportWritten_;
}

SaveFileRequest CodeLineCalculator::saveRequest() const {
    SaveFileRequest request;
    request.title = kSaveDialogTitle;
    request.filter = kSaveFilter;
    request.initialFolder = homeFolder();
    request.defaultName =
        plan_.solutionName.empty() ? "linecount.txt" : plan_.solutionName + "-linecount.txt";
    request.defaultExtension = kSaveExtension;
    return request;
}

SaveOutcome CodeLineCalculator::save(SaveFilePrompt &prompt, ShellOpen &shell, MessageBoxes &messages) {
    if (!canSave()) return SaveOutcome::NotAvailable;
    waitUntilFinished(); // the worker has only its last notification left
    const SaveOutcome outcome = saveReportCopy(plan_.reportPath, saveRequest(), *solutionFiles_,
                                               SaveDialogs{prompt, shell, messages});
    if (outcome == SaveOutcome::Saved) {
        {
            std::lock_guard lock(mutex_);
            reportWritten_ = false; // deleted by the save
        }
        closed_ = true;
    }
    return outcome;
}

void CodeLineCalculator::cancel() {
    if (closed_) return;
    requestStop();
    waitUntilFinished();
    deleteReport();
    closed_ = true;
}

void CodeLineCalculator::deleteReport() {
    std::lock_guard lock(mutex_);
    if (reportWritten_) ::unlink(plan_.reportPath.c_str());
    reportWritten_ = false;
}

} // namespace velmora::lumbrix::linecount
