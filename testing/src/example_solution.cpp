/*
 * Builds a small solution on disk: copies the example's sources into the folder, writes a project
 * and a solution file that name them by relative path, and returns the paths.
 */
#include "vtesting/example_solution.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::testing {

ExampleSolution WriteExampleSolution(const std::string &folder, const std::string &exampleSources,
                                     const std::string &program, const std::string &arguments) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const char *name : {"Crossing.c", "Crossing.h", "Events.h", "main.c", "day.txt"}) {
        // Overwriting lets a folder be used again; a missing source throws from here.
        fs::copy_file(fs::path(exampleSources) / name, fs::path(folder) / name,
                      fs::copy_options::overwrite_existing);
    }
    ExampleSolution example{folder, folder + "/crossing.vmsln", folder + "/crossing.vmproj"};
    std::ofstream solution(example.solutionFile);
    solution << "velmora solution 1\nproject crossing.vmproj\nstartup crossing.vmproj\n";
    std::ofstream project(example.projectFile);
    project
        << "velmora project 1\nname Crossing\nfile main.c\nfolder Source Files\n    file Crossing.c\nend\n"
           "folder Header Files\n    file Crossing.h\n    file Events.h\nend\n";
    if (!program.empty()) project << "program " << program << "\n";
    // Arguments are written only along with a program; alone they are dropped.
    if (!program.empty() && !arguments.empty()) project << "arguments " << arguments << "\n";
    // Stream errors stick, so this one test also covers a failed opening of either file.
    if (!solution || !project) throw std::runtime_error("cannot write the example solution in " + folder);
    return example;
}

} // namespace velmora::testing
