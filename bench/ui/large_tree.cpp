/*
 * Fills a tree view with a made-up solution and counts what it inserts. The projects and their
 * folders for other files come first; then each project gets its applications and files and is
 * expanded. Builder makes the parts below a project, and every insert goes through its Add, so the
 * count returned matches the inserts made.
 */
#include "large_tree.h"

#include <string>

using velmora::ui::InsertPlace;
using velmora::ui::kNoItem;
using velmora::ui::TreeItem;

namespace {

// The control's kind bits and image indexes, as far as the tree's shape needs them.
constexpr std::uint32_t kSolution = 0x1, kProject = 0x2, kApplication = 0x4, kEntryExit = 0x8,
                        kHandler = 0x10, kState = 0x20, kTransition = 0x40, kSource = 0x100, kHeader = 0x200,
                        kOtherFiles = 0x400, kFile = 0x800;

struct Builder {
    velmora::ui::TreeView &view;
    std::size_t items = 0;

    TreeItem Add(TreeItem parent, InsertPlace place, const std::string &label, int image,
                 std::uint32_t flags) {
        ++items;
        return view.Insert(parent, place, kNoItem, label, image, flags);
    }

    // Makes four items: the state, its entry action, a handler, and the transition below that
    // handler.
    void State(TreeItem parent, const std::string &name) {
        TreeItem node = Add(parent, InsertPlace::Last, name, 3, kState);
        Add(node, InsertPlace::Last, "Entry: " + name + "Entry", 4, kEntryExit);
        TreeItem handler = Add(node, InsertPlace::Last, "EVT_" + name + "_DONE", 6, kHandler);
        Add(handler, InsertPlace::Last, "-> " + name + "Next", 5, kTransition);
    }

    void Application(TreeItem project, const std::string &name, const TreeShape &shape) {
        TreeItem app = Add(project, InsertPlace::Sorted, name, 2, kApplication);
        Add(app, InsertPlace::Last, name + ".c", 7, kSource);
        Add(app, InsertPlace::Last, name + ".h", 7, kHeader);
        // By default (50 - 10) / 10 = 4 children per top state, so 10 + 40 = 50 states. A
        // remainder is dropped, and topStates must not be 0.
        int perTop = (shape.statesPerApplication - shape.topStates) / shape.topStates;
        for (int top = 0; top < shape.topStates; ++top) {
            std::string topName = name + "_S" + std::to_string(top);
            State(app, topName);
            // State returns no handle, but it adds at the end, so the application's last child is
            // the top state just made.
            TreeItem composite = view.FirstChild(app);
            while (view.NextSibling(composite) != kNoItem)
                composite = view.NextSibling(composite);
            for (int child = 0; child < perTop; ++child)
                State(composite, topName + "_" + std::to_string(child));
        }
    }
};

} // namespace

// By default an application has 3 + 50 * 4 = 203 items; 400 of them, 2,000 files, 20 projects with
// a folder each and the solution make 83,241.
std::size_t BuildLargeTree(velmora::ui::TreeView &view, const TreeShape &shape) {
    Builder build{view};
    TreeItem solution =
        build.Add(kNoItem, InsertPlace::Last,
                  "Solution 'Large' (" + std::to_string(shape.projects) + " projects)", 0, kSolution);
    std::vector<TreeItem> projects, others;
    for (int p = 0; p < shape.projects; ++p) {
        // Handles are kept by project number, so later steps do not depend on where sorting put a
        // project.
        projects.push_back(
            build.Add(solution, InsertPlace::Sorted, "Project" + std::to_string(p), 1, kProject));
        others.push_back(build.Add(projects.back(), InsertPlace::Last, "Non application(s)", 9, kOtherFiles));
    }
    view.Expand(solution);
    // Whole division: 400 / 20 gives 20 applications and 2,000 / 20 gives 100 files per project.
    // Remainders are dropped, and projects must not be 0.
    int appsPerProject = shape.applications / shape.projects,
        filesPerProject = shape.otherFiles / shape.projects;
    for (int p = 0; p < shape.projects; ++p) {
        for (int a = 0; a < appsPerProject; ++a)
            build.Application(projects[p], "App" + std::to_string(p) + "_" + std::to_string(a), shape);
        for (int f = 0; f < filesPerProject; ++f)
            build.Add(others[p], InsertPlace::Sorted,
                      "file" + std::to_string(p) + "_" + std::to_string(f) + ".c", 7, kFile);
        view.Expand(projects[p]);
    }
    return build.items;
}
