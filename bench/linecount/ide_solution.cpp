/*
 * Writes the text files that list a generated solution's projects and sources, into folders that
 * must already exist because ofstream creates none.
 */
#include "ide_solution.h"

#include <fstream>

std::string WriteSolutionFiles(const GeneratedSolution &solution) {
    const std::filesystem::path file = solution.root / "bench.vmsln";
    std::ofstream out(file);
    out << "velmora solution 1\n";
    for (const std::string &project : solution.projects) {
        const std::string projectFile = project + "/" + project + ".vmproj";
        out << "project " << projectFile << "\n";
        std::ofstream list(solution.root / projectFile);
        list << "velmora project 1\nname " << project << "\n";
        // at() throws for a project without an entry, and GenerateSolution adds one only with the
        // project's first file.
        for (const std::string &source : solution.files.at(project))
            list << "file " << source << "\n";
    }
    if (!solution.projects.empty())
        out << "startup " << solution.projects.front() << "/" << solution.projects.front() << ".vmproj\n";
    return file.string();
}
