// Adding and removing an application: the add-in writes or drops the two files and the project
// changes with them, so the tree is rebuilt afterwards.
//
// A RemoveApplication that the add-in refuses (or does not answer) takes back the ignore-save flag
// with the suppression count: no save came, and the user's next one must be heard.
#include "editing_common.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing {

bool AddApplication(EditingContext &context, Node project, const dialogs::AppStateValues &values) {
    StateTree &tree = context.tree;
    const std::string projectName = ProjectNameOf(tree.Label(project));
    // The add-in is about to add the application's two files to the project: the two
    // item-added notifications are the control's own doing.
    context.loader.SetSuppression(2);
    if (context.requests.Raise<RequestId::CheckAddAppAtomic>(projectName, values.name) == 0) {
        context.loader.SetSuppression(0);
        return false;
    }
    if (context.requests.Raise<RequestId::CreateAppFiles>(projectName, values.name, values.entry,
                                                          values.exit) == 0)
        return true;
    const Node app = tree.Insert(project, InsertPlace::Sorted, values.name, IMG_APPLICATION, NF_APPLICATION);
    tree.Select(app);
    InsertFunctionNodes(tree, app, values.entry, values.exit);
    context.loader.Refresh();
    return true;
}

void RemoveApplication(EditingContext &context, Node application) {
    StateTree &tree = context.tree;
    if (!tree.Is(application, NF_APPLICATION)) return;
    const Node project = tree.ProjectOf(application);
    const std::string projectName = ProjectNameOf(tree.Label(project));
    const AppOfNode app = AppOf(context, application);
    if (!Confirm(context, "Are you sure want to remove the application:" + app.name +
                              " from the project:" + projectName + "?"))
        return;
    context.requests.Raise<RequestId::GetProjectDir>(projectName);
    context.loader.SetSuppression(2);
    context.loader.IgnoreNextSave();
    if (context.requests.Raise<RequestId::DelSrcHdrFilesFromPrj>(projectName, app.source, app.header) == 0) {
        // Nothing was removed, nor saved: neither the notifications nor a save are to come.
        context.loader.SetSuppression(0);
        context.loader.StopIgnoringNextSave();
        ErrorBox(context, std::string(kRemoveFailedMessage), "Warning:");
        return;
    }
    context.loader.Refresh();
}

} // namespace velmora::ramulo::editing
