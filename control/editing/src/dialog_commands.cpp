// The commands that open a dialog: they fill it from the model and hand its OK step to the
// operation that carries it out.
//
// Before GetEventIdList the answer slot of the list is emptied: the control's list is replaced by
// what this request answered, never by an earlier answer.
#include <filesystem>

#include "editing_common.h"
#include "ramulo/dialogs/dialog_texts.h"
#include "ramulo/dialogs/event_id_file_dialog.h"
#include "ramulo/editing/tree_editing.h"
#include "ramulo/model/node_labels.h"

namespace velmora::ramulo::editing {

namespace {

using velmora::ramulo::NameList;

// Fetches the identifiers of the list file into the control's list.
void FetchEventIds(EditingContext &context, const std::string &path) {
    context.records.eventIds.clear();
    context.slots.eventIdList.Clear();
    const NameList current;
    context.requests.Raise<RequestId::GetEventIdList>(path, current);
    // The identifiers arrive through the slot, not through the request's return value, so this
    // read has to come after the request. If the request puts nothing in the slot, the control's
    // list ends up empty instead of keeping the names of another file.
    context.records.eventIds = context.slots.eventIdList.Names();
}

// The Create Event ID List File dialog's questions, asked of the add-in.
class ProtocolEventIdFileHost final : public dialogs::EventIdFileHost {
  public:
    explicit ProtocolEventIdFileHost(EditingContext &context) : context_(context) {}

    std::string ActiveProjectName() override {
        return context_.requests.Raise<RequestId::GetActiveProjectName>();
    }
    std::vector<std::string> ProjectNames() override {
        // Emptied before the request, so that project names left by an earlier answer cannot pass
        // for this one's. ProjectFiles does the same with its own slot.
        context_.slots.projectList.Clear();
        return context_.requests.Raise<RequestId::GetProjectList>().Names();
    }
    std::string ProjectDir(const std::string &project) override {
        return context_.requests.Raise<RequestId::GetProjectDir>(project);
    }
    std::vector<std::string> ProjectFiles(const std::string &project) override {
        context_.slots.projectFileList.Clear();
        return context_.requests.Raise<RequestId::GetProjectFileList>(project).Names();
    }
    bool FileExists(const std::string &path) override {
        std::error_code error;
        // The overload with an error code reports a file system error through it instead of
        // throwing into the dialog; a path that cannot be examined then counts as not existing.
        return std::filesystem::exists(path, error);
    }
    // The order matters: the file is created, then added to the project, and only then read for
    // its identifiers. Recording the path in between ends the "no list file yet" case, so the next
    // AddEventHandlerCommand goes straight to its dialog.
    void Create(const std::string &project, const std::string &fullPath) override {
        context_.requests.Raise<RequestId::CreateServiceFile>(fullPath);
        context_.requests.Raise<RequestId::AddSrcHdrFilesToPrj>(project, std::string(), std::string(),
                                                                fullPath);
        context_.records.eventIdFilePath = fullPath;
        FetchEventIds(context_, fullPath);
    }

  private:
    // Held by reference, so the host must not outlive the context. CreateEventIdFileCommand keeps
    // it on its stack for one run of the dialog.
    EditingContext &context_;
};

// Answers true after telling the user, so the caller just returns. Only a state can be too deep;
// an application passes whatever its depth. With the limit at 15, a state at depth 14 still gets a
// child and one at depth 15 gets the message.
bool TooDeep(EditingContext &context, Node node) {
    if (!context.tree.Is(node, NF_STATE) || context.tree.Depth(node) < kMaxNewStateDepth) return false;
    ErrorBox(context, std::string(kDepthLimitMessage), std::string(dialogs::kControlCaption));
    return true;
}

} // namespace

void NewApplicationCommand(EditingContext &context, Node project) {
    StateTree &tree = context.tree;
    if (!tree.Is(project, NF_PROJECT)) return;
    dialogs::AppStateSetup setup;
    setup.mode = dialogs::AppStateMode::Application;
    setup.helpFolder = context.helpFolder;
    setup.nameExists = [&tree, project](const std::string &name) {
        return tree.FindName(project, name, NF_APPLICATION);
    };
    // The answer decides whether the dialog closes. AddApplication gives false when the add-in's
    // check answers 0, which leaves the dialog open with the user's entries.
    setup.accept = [&context, project](const dialogs::AppStateValues &values) {
        return AddApplication(context, project, values);
    };
    dialogs::AppStateDialog dialog(context.ui, std::move(setup));
    context.ui.RunDialog(dialog);
}

void NewStateCommand(EditingContext &context, Node parent) {
    StateTree &tree = context.tree;
    // The kind is tested first, so the depth message can appear only for a node that could
    // otherwise take a child.
    if (!tree.Is(parent, NF_STATE | NF_APPLICATION) || TooDeep(context, parent)) return;
    const Node app = tree.ApplicationOf(parent);
    dialogs::AppStateSetup setup;
    setup.mode = dialogs::AppStateMode::State;
    setup.parentName = ParentName(tree, parent);
    setup.helpFolder = context.helpFolder;
    // The search starts at the application, not at the parent, because a state's name must be free
    // in the whole application: the requests name states without a path.
    setup.nameExists = [&tree, app](const std::string &name) {
        return tree.FindName(app, name, NF_STATE | NF_APPLICATION);
    };
    setup.accept = [&context, parent](const dialogs::AppStateValues &values) {
        return AddState(context, parent, values);
    };
    dialogs::AppStateDialog dialog(context.ui, std::move(setup));
    context.ui.RunDialog(dialog);
}

namespace {

// The event identifiers offered: the list file's unsaved text when the IDE holds it changed.
std::vector<std::string> OfferedEventIds(EditingContext &context) {
    const std::string &path = context.records.eventIdFilePath;
    // Without a list file nothing is asked and the list in the records is offered as it is. With
    // one, the list is fetched again only when the answer is not 0; otherwise the records' list is
    // used.
    if (!path.empty() && context.requests.Raise<RequestId::TestOpenedDocIsModified>(path, false) != 0)
        FetchEventIds(context, path);
    return context.records.eventIds;
}

// Fills what adding and editing share. The mode, the check for a taken event and the OK step are
// left to the caller, which must set them before it makes the dialog.
dialogs::HandlerSetup HandlerSetupFor(EditingContext &context, Node owner) {
    StateTree &tree = context.tree;
    dialogs::HandlerSetup setup;
    setup.ownerName = ParentName(tree, owner);
    setup.eventIds = OfferedEventIds(context);
    // Collected from the application down, not from the owner, so a transition can lead to a state
    // in another branch.
    setup.destinations = tree.CollectNames(tree.ApplicationOf(owner), NF_APPLICATION | NF_STATE);
    setup.helpFolder = context.helpFolder;
    return setup;
}

} // namespace

void AddEventHandlerCommand(EditingContext &context, Node owner) {
    StateTree &tree = context.tree;
    if (!tree.Is(owner, NF_STATE | NF_APPLICATION)) return;
    // The posted message returns at once, so the handler dialog below is filled from the present
    // list. The direct call runs the file dialog to its end first, so identifiers it fetched are
    // already in the records when the setup is built.
    if (context.records.eventIdFilePath.empty()) {
        if (context.postCreateEventIdFile)
            context.postCreateEventIdFile();
        else
            CreateEventIdFileCommand(context);
    }
    dialogs::HandlerSetup setup = HandlerSetupFor(context, owner);
    setup.mode = dialogs::HandlerMode::Add;
    // Only the owner's own handlers count: the same event may be handled again by another state.
    setup.eventTaken = [&tree, owner](const std::string &event) {
        return tree.FindChild(owner, NF_HANDLER, event) != kNoNode;
    };
    setup.accept = [&context, owner](const dialogs::HandlerValues &values) {
        AddHandler(context, owner, values);
    };
    dialogs::EventHandlerDialog dialog(context.ui, std::move(setup));
    context.ui.RunDialog(dialog);
}

void EditEventHandlerCommand(EditingContext &context, Node handler) {
    StateTree &tree = context.tree;
    if (!tree.Is(handler, NF_HANDLER)) return;
    const Node owner = tree.Parent(handler);
    dialogs::HandlerSetup setup = HandlerSetupFor(context, owner);
    setup.mode = dialogs::HandlerMode::Edit;
    setup.handlerLabel = tree.Label(handler);
    // The children are found by position, transition first and action second, as AddHandler
    // inserts them. A missing child leaves its label in the setup as it was.
    const Node transition = tree.FirstChild(handler);
    if (transition != kNoNode) {
        setup.transitionLabel = tree.Label(transition);
        if (Node action = tree.NextSibling(transition); action != kNoNode)
            setup.actionLabel = tree.Label(action);
    }
    // The handler being edited is skipped, so that keeping its event is no duplicate. With
    // handlers EV_A and EV_B under one owner, editing EV_A accepts EV_A again but reports EV_B as
    // taken.
    setup.eventTaken = [&tree, owner, handler](const std::string &event) {
        for (Node child = tree.FirstChild(owner); child != kNoNode; child = tree.NextSibling(child))
            if (child != handler && tree.Is(child, NF_HANDLER) && tree.Label(child) == event) return true;
        return false;
    };
    // The old event is copied here, while the setup still holds the label; further down the setup
    // is moved into the dialog. EditHandler needs it to tell the add-in which event is being
    // replaced.
    setup.accept = [&context, handler, oldEvent = setup.handlerLabel](const dialogs::HandlerValues &values) {
        EditHandler(context, handler, oldEvent, values);
    };
    dialogs::EventHandlerDialog dialog(context.ui, std::move(setup));
    context.ui.RunDialog(dialog);
}

void CreateEventIdFileCommand(EditingContext &context) {
    // Done before the dialog runs, because its Create step adds a file to the project; the loader
    // is given the node that was selected before that change.
    if (Node selected = context.tree.Selected(); selected != kNoNode)
        context.loader.RememberSelection(selected);
    // Declared before the dialog that refers to it, so it is destroyed after it.
    ProtocolEventIdFileHost host(context);
    dialogs::EventIdFileDialog dialog(context.ui, host);
    context.ui.RunDialog(dialog);
}

} // namespace velmora::ramulo::editing
