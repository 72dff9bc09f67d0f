// A solution made in the IDE the way a user makes one: "demo" with the project "Crossing"
// (main.c at the top, Lamp.h in a folder "Headers", notes.txt, which is no source) and the
// project "Tools" without files; Crossing is the start-up project.
#pragma once

#include <string>
#include <string_view>

#include "calculator_fixture.h"
#include "ide/ide.h"
#include "lumbrix/linecount/count_plan.h"
#include "lumbrix/services/ide_services.h"

namespace velmora::lumbrix::linecount::testing {

class IgnoredMessages : public lumbrix::UserMessages {
  public:
    void ShowError(std::string_view, std::string_view) override {}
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
        ide.GetSolution().Create(Path("demo.vmsln"));
        std::filesystem::create_directories(Path("crossing/src"));
        std::filesystem::create_directories(Path("tools"));
        ide::Project &crossing =
            ide.GetSolution().AddNewProject("Crossing", Path("crossing/crossing.vmproj"));
        crossing.Object()->AddFile(WriteFile("crossing/src/main.c", kMainC));
        crossing.Object()->AddFilter("Headers")->AddFile(WriteFile("crossing/src/Lamp.h", kLampH));
        crossing.Object()->AddFile(WriteFile("crossing/notes.txt", "not a source\n"));
        ide.GetSolution().AddNewProject("Tools", Path("tools/tools.vmproj"));
        ide.GetSolution().GetSolutionBuild().SetStartupProject(&crossing);
    }

    CountPlan Plan() { return PlanFromIde(services); }

    ide::Ide ide;
    IgnoredMessages userMessages;
    lumbrix::IdeServices services{ide, userMessages};
};

} // namespace velmora::lumbrix::linecount::testing
