// A solution made in the IDE the way a user makes one: "demo" with the project "Crossing"
// (main.c at the top, Lamp.h in a folder "Headers", notes.txt, which is no source) and the
// project "Tools" without files; Crossing is the start-up project.
#pragma once

#include <string>
#include <string_view>

#include "calculator_fixture.h"
#include "ide/ide.h"
#include "linecount/count_plan.h"
#include "lumbrix/services/ide_services.h"

namespace velmora::lumbrix::linecount::testing {

class IgnoredMessages : public lumbrix::UserMessages {
  public:
    void showError(std::string_view, std::string_view) override {}
};

inline const std::string kMainC = "// heading\n"
                                  "#include <stdio.h>\n"
                                  "\n"
                                  "/* a block\n"
                                  "   still the block */\n"
                                  "int main(void)\n"
                                  "{\n"
                                  "    return 0; // done\n"
                                  "\n"
                                  "}\n";
inline const std::string kLampH = "#ifndef LAMP_H\n#define LAMP_H\n/* lamp */\n// on or off\n#endif\n";

class DemoSolution : public FolderFixture {
  protected:
    DemoSolution() {
        ide.solution().create(path("demo.vmsln"));
        std::filesystem::create_directories(path("crossing/src"));
        std::filesystem::create_directories(path("tools"));
        ide::Project &crossing = ide.solution().addNewProject("Crossing", path("crossing/crossing.vmproj"));
        crossing.object()->addFile(writeFile("crossing/src/main.c", kMainC));
        crossing.object()->addFilter("Headers")->addFile(writeFile("crossing/src/Lamp.h", kLampH));
        crossing.object()->addFile(writeFile("crossing/notes.txt", "not a source\n"));
        ide.solution().addNewProject("Tools", path("tools/tools.vmproj"));
        ide.solution().solutionBuild().setStartupProject(&crossing);
    }

    CountPlan plan() { return planFromIde(services); }

    ide::Ide ide;
    IgnoredMessages userMessages;
    lumbrix::IdeServices services{ide, userMessages};
};

} // namespace velmora::lumbrix::linecount::testing
