// The add-in's four IDE event subscriptions (documents, solution, IDE mode, the C++ project
// engine) and their forwarding to the tree control as its five notifications, so that the
// tree follows what the user does in the IDE.
//
// While the project engine loads a new project it reports each of the project's files as
// added; those reports are not forwarded (the project-being-added flag), and the solution's
// Opened or ProjectAdded that follows makes the control refresh once.
#pragma once

#include "ide/events.h"
#include "ramulo/protocol/ramulo_ctrl.h"

namespace velmora::lumbrix {

class IdeEventForwarder final : public ide::DocumentEventsSink,
                                public ide::SolutionEventsSink,
                                public ide::DteEventsSink,
                                public ide::VcProjectEngineEventsSink {
  public:
    IdeEventForwarder() = default;
    IdeEventForwarder(const IdeEventForwarder &) = delete;
    IdeEventForwarder &operator=(const IdeEventForwarder &) = delete;
    ~IdeEventForwarder() override { Unsubscribe(); }

    // Advises the sinks on the IDE's event sources in the order document, solution, IDE mode,
    // project engine; a source the IDE cannot give is skipped.
    void Subscribe(ide::Events &events);
    // Unadvises them in the same order.
    void Unsubscribe();

    // The control that notifications go to; nothing is forwarded while there is none.
    void SetControl(velmora::ramulo::IRamuloCtrl *control) { control_ = control; }

    bool ProjectBeingAdded() const { return projectBeingAdded_; }
    void ClearProjectBeingAdded() { projectBeingAdded_ = false; }

    void DocumentSaved(ide::Document &document) override;
    void Opened() override;
    void AfterClosing() override;
    void Renamed(std::string_view oldName) override;
    void ProjectAdded(ide::Project &project) override;
    void ProjectRemoved(ide::Project &project) override;
    void ProjectRenamed(ide::Project &project, std::string_view oldName) override;
    void ModeChanged(ide::IdeMode lastMode) override;
    void ItemAdded(ide::VcItem &item, ide::VcItem *parent) override;
    void ItemRemoved(ide::VcItem &item, ide::VcItem *parent) override;

  private:
    void ProjectUpdated(bool opened);

    ide::Events *events_ = nullptr;
    ide::Cookie documentCookie_ = 0;
    ide::Cookie solutionCookie_ = 0;
    ide::Cookie dteCookie_ = 0;
    ide::Cookie projectEngineCookie_ = 0;
    ide::VcProjectEngineEvents *projectEngine_ = nullptr;
    velmora::ramulo::IRamuloCtrl *control_ = nullptr;
    bool projectBeingAdded_ = false;
};

// True when the path, without regard to case, ends in ".c", ".cpp" or ".h".
bool IsSourceOrHeader(std::string_view path);

} // namespace velmora::lumbrix
