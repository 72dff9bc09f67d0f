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

    TreeItem add(TreeItem parent, InsertPlace place, const std::string &label, int image,
                 std::uint32_t flags) {
        ++items;
        return view.insert(parent, place, kNoItem, label, image, flags);
    }

    void state(TreeItem parent, const std::string &name) {
        TreeItem node = add(parent, InsertPlace::Last, name, 3, kState);
        add(node, InsertPlace::Last, "Entry: " + name + "Entry", 4, kEntryExit);
        TreeItem handler = add(node, InsertPlace::Last, "EVT_" + name + "_DONE", 6, kHandler);
        add(handler, InsertPlace::Last, "-> " + name + "Next", 5, kTransition);
    }

    void application(TreeItem project, const std::string &name, const TreeShape &shape) {
        TreeItem app = add(project, InsertPlace::Sorted, name, 2, kApplication);
        add(app, InsertPlace::Last, name + ".c", 7, kSource);
        add(app, InsertPlace::Last, name + ".h", 7, kHeader);
        int perTop = (shape.statesPerApplication - shape.topStates) / shape.topStates;
        for (int top = 0; top < shape.topStates; ++top) {
            std::string topName = name + "_S" + std::to_string(top);
            state(app, topName);
            TreeItem composite = view.firstChild(app);
            while (view.nextSibling(composite) != kNoItem)
                composite = view.nextSibling(composite);
            for (int child = 0; child < perTop; ++child)
                state(composite, topName + "_" + std::to_string(child));
        }
    }
};

} // namespace

std::size_t BuildLargeTree(velmora::ui::TreeView &view, const TreeShape &shape) {
    Builder build{view};
    TreeItem solution =
        build.add(kNoItem, InsertPlace::Last,
                  "Solution 'Large' (" + std::to_string(shape.projects) + " projects)", 0, kSolution);
    std::vector<TreeItem> projects, others;
    for (int p = 0; p < shape.projects; ++p) {
        projects.push_back(
            build.add(solution, InsertPlace::Sorted, "Project" + std::to_string(p), 1, kProject));
        others.push_back(build.add(projects.back(), InsertPlace::Last, "Non application(s)", 9, kOtherFiles));
    }
    view.expand(solution);
    int appsPerProject = shape.applications / shape.projects,
        filesPerProject = shape.otherFiles / shape.projects;
    for (int p = 0; p < shape.projects; ++p) {
        for (int a = 0; a < appsPerProject; ++a)
            build.application(projects[p], "App" + std::to_string(p) + "_" + std::to_string(a), shape);
        for (int f = 0; f < filesPerProject; ++f)
            build.add(others[p], InsertPlace::Sorted,
                      "file" + std::to_string(p) + "_" + std::to_string(f) + ".c", 7, kFile);
        view.expand(projects[p]);
    }
    return build.items;
}
