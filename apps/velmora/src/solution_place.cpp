/*
 * Turns the optional -s value and the current folder into a running Session. LocateSolution only
 * looks at the file system and yields a file or a source folder; OpenSolution then starts the
 * session and opens that place in the matching way. Failures travel as an empty result with the
 * exit status set beside it, which tells a choice the user must make from other failures.
 */
#include "solution_place.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "command.h"
#include "messages.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// The match is exact in case, so door.cpp counts and door.CPP does not.
bool IsSourceFile(const fs::path &path) {
    static const char *const kExtensions[] = {".c", ".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".hxx"};
    const std::string extension = path.extension().string();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char *e) { return extension == e; });
}

// Walks subfolders too and stops at the first source file; an error ends the walk and counts as
// none found.
bool HoldsSources(const fs::path &folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && IsSourceFile(it->path())) return true;
    }
    return false;
}

} // namespace

std::optional<SolutionPlace> LocateSolution(const std::optional<std::string> &option, bool *usage) {
    *usage = false;
    std::error_code error;
    if (option) {
        if (!fs::exists(*option, error)) {
            Report("no solution file " + *option);
            return std::nullopt;
        }
        if (!fs::is_regular_file(*option, error)) {
            Report(*option + " is no solution file");
            return std::nullopt;
        }
        return SolutionPlace{SolutionPlace::Kind::File, fs::absolute(*option).lexically_normal().string()};
    }
    const fs::path here = fs::current_path(error);
    std::vector<std::string> solutions;
    for (fs::directory_iterator it(here, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".vmsln" && it->is_regular_file(error))
            solutions.push_back(it->path().string());
    if (solutions.size() == 1) return SolutionPlace{SolutionPlace::Kind::File, solutions.front()};
    if (solutions.size() > 1) {
        // Directory iteration has no set order, so sorting keeps the message the same from run to
        // run.
        std::sort(solutions.begin(), solutions.end());
        std::string names;
        for (const std::string &s : solutions)
            names += " " + fs::path(s).filename().string();
        Report("this folder holds several solution files:" + names + "; choose one with -s FILE");
        *usage = true;
        return std::nullopt;
    }
    if (!HoldsSources(here)) {
        Report("no solution here: " + here.string() +
               " holds no .vmsln file and no C or C++ sources; give a solution with -s FILE or make one with "
               "velmora new-solution");
        return std::nullopt;
    }
    return SolutionPlace{SolutionPlace::Kind::SourceFolder, here.string()};
}

// The status is set to a failure first and to kExitDone only once the solution is open, so each
// early return leaves the caller a fitting code: kExitUsage for several solution files,
// kExitFailed otherwise.
std::unique_ptr<Session> OpenSolution(const std::optional<std::string> &option, CommandLineUi &ui,
                                      int *status) {
    bool usage = false;
    const std::optional<SolutionPlace> place = LocateSolution(option, &usage);
    *status = usage ? kExitUsage : kExitFailed;
    if (!place) return nullptr;
    // The session keeps a reference to ui, so the caller's ui must outlive the session returned
    // here.
    auto session = std::make_unique<Session>(ui);
    if (!session->Start()) return nullptr;
    const bool opened = place->kind == SolutionPlace::Kind::File ? session->Open(place->path)
                                                                 : session->OpenFolder(place->path);
    if (!opened) return nullptr;
    *status = kExitDone;
    return session;
}

} // namespace velmora::cli
