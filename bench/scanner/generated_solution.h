// A solution written to disk for the scanner benchmark: projects of state machine
// applications in the generated form and ordinary C files.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SolutionShape {
    int projects = 20;
    int applications = 400; // spread evenly over the projects
    int statesPerApplication = 50;
    int plainFiles = 2000; // spread evenly over the projects
    int linesPerPlainFile = 300;
};

struct GeneratedSolution {
    std::filesystem::path root;
    std::vector<std::string> projects;
    std::map<std::string, std::vector<std::string>> files; // per project, in project order
    std::size_t lines = 0;
    std::size_t bytes = 0;
};

GeneratedSolution GenerateSolution(const std::filesystem::path &root, const SolutionShape &shape);
