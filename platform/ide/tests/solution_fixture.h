/*
 * Writes a small solution with its two projects into the test directory and opens it in the
 * fixture's Ide, so that tests start from a known state and reach its projects by number.
 */
#pragma once
// A solution on disk to open: "demo.vmsln" with the projects "Crossing" (a file at the top and
// nested folders) and "Tools", the solution folder "Docs", and Crossing as start-up project.

#include "ide_fixture.h"

namespace velmora::ide::testing {

class SolutionFixture : public IdeFixture {
  protected:
    void WriteDemo() {
        // Creates the parent "crossing" as well. The listed sources are not written, only the
        // project files.
        QDir(folder_.path()).mkpath("crossing/src");
        QDir(folder_.path()).mkpath("tools");
        // The "\r\n" ends, comment, blank line and indented "folder" are there to be read and
        // written back; the project files use plain "\n".
        WriteFile("demo.vmsln", "# the demo\r\n"
                                "velmora solution 1\r\n"
                                "\r\n"
                                "project crossing/crossing.vmproj\r\n"
                                "  folder Docs\r\n"
                                "project tools/tools.vmproj\r\n"
                                "startup crossing/crossing.vmproj\r\n");
        WriteFile("crossing/crossing.vmproj", "velmora project 1\n"
                                              "name Crossing\n"
                                              "file main.c\n"
                                              "folder Source Files\n"
                                              "    file src/Lamp.c\n"
                                              "    folder Headers\n"
                                              "        file src/Lamp.h\n"
                                              "    end\n"
                                              "end\n"
                                              "file notes.txt\n");
        WriteFile("tools/tools.vmproj", "velmora project 1\nname Tools\n");
    }

    void OpenDemo() {
        WriteDemo();
        ide_.GetSolution().Open(Path("demo.vmsln"));
    }

    // Counted from 1 and dereferenced unchecked, so the index must name an existing entry: 1
    // Crossing, 2 Docs, 3 Tools.
    Project &GetProject(int index) { return *ide_.GetSolution().GetProjects().Item(index); }
};

} // namespace velmora::ide::testing
