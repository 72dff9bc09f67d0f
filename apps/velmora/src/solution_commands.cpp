// The commands on the solution as a whole: new-solution, tree, settings, lines.
#include <filesystem>
#include <iostream>
#include <set>

#include "command.h"
#include "confirmation.h"
#include "ide/file_error.h"
#include "ide/ide.h"
#include "lumbrix/linecount/code_line_calculator.h"
#include "lumbrix/linecount/count_plan.h"
#include "lumbrix/settings/settings_dialog_model.h"
#include "messages.h"
#include "ramulo/model/tree_dump.h"
#include "solution_place.h"
#include "tree_control.h"
#include "tree_json.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// A project's name becomes the file NAME.vmproj beside the solution, so it must stay a single path
// component: ui passes, while a/b, .. and an empty name do not. Line breaks are refused too.
bool IsPlainName(const std::string &name) {
    return !name.empty() && name.find_first_of("/\\\n\r") == std::string::npos && name != "." && name != "..";
}

} // namespace

int RunNewSolution(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    if (invocation.solutionOption)
        throw UsageError("new-solution takes the solution file as its argument, not -s");
    // Making the path absolute gives it a parent folder for the checks below: demo.vmsln given in
    // /work becomes /work/demo.vmsln with the parent /work.
    fs::path file = fs::absolute(args.Positionals().front()).lexically_normal();
    // The comparison is exact in case, and a file named just .vmsln is refused because a leading
    // dot starts no extension.
    if (file.extension() != ".vmsln") throw UsageError("the solution file's name must end in .vmsln");
    const std::vector<std::string> projects = args.Values("project");
    std::set<std::string> seen;
    for (const std::string &name : projects) {
        if (!IsPlainName(name)) throw UsageError("\"" + name + "\" cannot be a project's name");
        // Two equal names would lead to one and the same .vmproj file.
        if (!seen.insert(name).second) throw UsageError("the project " + name + " is given twice");
    }
    // Everything is checked before the first file is written.
    std::error_code error;
    if (!fs::is_directory(file.parent_path(), error)) {
        Report("no folder " + file.parent_path().string() + " for the solution");
        return kExitFailed;
    }
    if (fs::exists(file, error)) {
        Report(file.string() + " exists already");
        return kExitFailed;
    }
    // Every project file is probed before Create runs, so a clash on the second project is found
    // while nothing has been written.
    for (const std::string &name : projects) {
        const fs::path projectFile = file.parent_path() / (name + ".vmproj");
        if (fs::exists(projectFile, error)) {
            Report(projectFile.string() + " exists already");
            return kExitFailed;
        }
    }
    // A bare Ide is enough here: no Session is started, so this command does not go through the
    // registration of the add-in and the control.
    ide::Ide ide;
    try {
        ide.GetSolution().Create(file.string());
        for (const std::string &name : projects)
            ide.GetSolution().AddNewProject(name, (file.parent_path() / (name + ".vmproj")).string());
    } catch (const ide::FileError &failure) {
        Report(failure.what());
        return kExitFailed;
    }
    return kExitDone;
}

int RunTree(const Invocation &invocation) {
    CommandLineUi ui(Confirmation::Mode::Refuse);
    int status = kExitDone;
    std::unique_ptr<Session> session = OpenSolution(invocation.solutionOption, ui, &status);
    if (!session) return status;
    TreeControl control(*session);
    // What the control said while it read the files (a broken application, say).
    session->ReportPane();
    std::cout << (invocation.arguments.Flag("json") ? TreeJson(control.Tree())
                                                    : ::velmora::ramulo::DumpTree(control.Tree()));
    // The tree is printed even when the ui has noted a failure; the exit status then tells of it.
    return ui.Failed() ? kExitFailed : kExitDone;
}

// Starts the session directly instead of through OpenSolution, so it also works in a folder
// without a solution. The dialog's handler is set up before the command that opens the dialog, and
// hands its results back through shownLevel and shownType.
int RunSettings(const Invocation &invocation) {
    const Arguments &args = invocation.arguments;
    const std::optional<std::string> level = args.Value("max-level");
    const std::optional<std::string> type = args.Value("file-type");
    if (type && *type != "c" && *type != "cpp") throw UsageError("--file-type is c or cpp");

    CommandLineUi ui(Confirmation::Mode::Refuse);
    auto session = std::make_unique<Session>(ui);
    if (!session->Start()) return kExitFailed;
    std::string shownLevel;
    int shownType = 0;
    ui.ExpectSettings([&](lumbrix::SettingsDialogModel &dialog) {
        if (level) {
            dialog.SetLevelText(*level);
            dialog.LeaveLevelBox();
        }
        if (type) dialog.ChooseFileType(*type == "cpp" ? lumbrix::kFileTypeCpp : lumbrix::kFileTypeC);
        // With neither option the dialog is cancelled, so the command just reads the values; with
        // either one it is confirmed.
        if (level || type) {
            dialog.PressOk();
        } else {
            dialog.PressCancel();
        }
        // Read back from the dialog, not from the arguments, so an option that was left out is
        // still printed with a value.
        shownLevel = dialog.LevelText();
        shownType = dialog.FileType();
    });
    if (!session->GetIde().ExecuteCommand("Lumbrix.Connect.Setting") || !ui.AllAnswered()) {
        Report("the settings dialog could not be opened");
        return kExitFailed;
    }
    if (ui.Failed()) return kExitFailed;
    std::cout << "max-level " << shownLevel << "\nfile-type "
              << (shownType == lumbrix::kFileTypeCpp ? "cpp" : "c") << '\n';
    return kExitDone;
}

} // namespace velmora::cli
