// The generated solution as the IDE opens it: a solution file and one project file per project
// beside the generated sources, the first project the start-up project.
#pragma once

#include <string>

#include "generated_solution.h"

// Writes "bench.vmsln" and "<project>/<project>.vmproj"; gives the solution file's path.
std::string WriteSolutionFiles(const GeneratedSolution &solution);
