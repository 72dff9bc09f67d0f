// The example solution the Studio's tests, screenshots and benchmark open: the crossing example's
// sources copied into a folder of their own (they are edited there), with a solution file and a
// project file that names the program Debug > Start runs.
#pragma once

#include <string>

namespace velmora::testing {

struct ExampleSolution {
    std::string folder;
    std::string solutionFile; // <folder>/crossing.vmsln
    std::string projectFile;  // <folder>/crossing.vmproj
};

// Copies the example's C files and headers and day.txt from `exampleSources` into `folder` (made
// when missing) and writes the solution; the project runs `program` with `arguments`, when given.
ExampleSolution WriteExampleSolution(const std::string &folder, const std::string &exampleSources,
                                     const std::string &program = {}, const std::string &arguments = {});

} // namespace velmora::testing
