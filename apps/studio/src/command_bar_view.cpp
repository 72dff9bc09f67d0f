/*
 * Mirrors the IDE's commands and toolbars as Qt actions in the Tools menu and on toolbars of the
 * main window. Sync() is the centre: it makes missing actions, asks the add-ins for each command's
 * status, refills the toolbars and deletes those whose bar is gone. It runs when the Tools menu is
 * about to show and after a command was triggered from here. Actions and toolbars are kept by
 * name, so repeated calls reuse them.
 */
#include "studio/command_bar_view.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "ide/ide.h"

namespace velmora::studio {

CommandBarView::CommandBarView(ide::Ide &ide, QMainWindow &mainWindow, QMenu &toolsMenu)
    : QObject(&mainWindow), ide_(ide), mainWindow_(mainWindow), toolsMenu_(toolsMenu) {
    connect(&toolsMenu_, &QMenu::aboutToShow, this, [this] { Sync(); });
}

// One action per command name, shared by the menu and the toolbars, so a status set once shows in
// both places.
QAction *CommandBarView::ActionFor(ide::Command &command) {
    const auto found = actions_.find(command.Name());
    if (found != actions_.end()) return found->second;
    const ide::Command::Definition &definition = command.GetDefinition();
    auto *action = new QAction(QString::fromStdString(definition.buttonText), this);
    action->setToolTip(QString::fromStdString(definition.tooltip));
    action->setObjectName(QString::fromStdString(command.Name()));
    const std::string name = command.Name();
    // The name is captured, not the command, so a trigger looks the command up afresh. Sync()
    // comes last because the command may have changed statuses; it also restores the check mark,
    // which Qt flips by itself when a checkable action is clicked.
    connect(action, &QAction::triggered, this, [this, name] {
        ide_.GetCommands().Execute(name);
        if (afterCommand) afterCommand();
        Sync();
    });
    actions_[name] = action;
    toolsMenu_.addAction(action);
    return action;
}

// Without a command, add-in or target the status is 0, which disables the action. An action whose
// command is gone is hidden, not deleted.
void CommandBarView::UpdateStatus(QAction &action, const std::string &commandName) const {
    ide::Command *command = ide_.GetCommands().Item(commandName);
    ide::AddIn *addIn = command ? command->GetAddIn() : nullptr;
    const int status =
        addIn && addIn->Target() ? addIn->Target()->QueryStatus(commandName, ide::StatusTextWanted::None) : 0;
    // A latched command (its window is open) stays enabled: running it again raises the window.
    action.setEnabled(status & (ide::kCommandEnabled | ide::kCommandLatched));
    action.setCheckable(status & ide::kCommandLatched);
    action.setChecked(status & ide::kCommandLatched);
    action.setVisible(command && !(status & ide::kCommandInvisible));
}

void CommandBarView::Sync() {
    // The IDE's collections count from 1. Actions are made before the status pass so that new ones
    // are covered by it.
    for (int i = 1; i <= ide_.GetCommands().Count(); ++i)
        ActionFor(*ide_.GetCommands().Item(i));
    for (auto &[name, action] : actions_)
        UpdateStatus(*action, name);

    for (int i = 1; i <= ide_.GetCommandBars().Count(); ++i) {
        ide::CommandBar *bar = ide_.GetCommandBars().Item(i);
        if (bar->Type() != ide::CommandBarType::Toolbar) continue;
        // A reference into the map: a new bar's entry starts as null, and the assignment below
        // fills it.
        QToolBar *&toolbar = toolbars_[bar->Name()];
        if (!toolbar) {
            toolbar = new QToolBar(QString::fromStdString(bar->Name()), &mainWindow_);
            // QMainWindow saves and restores toolbar places by object name.
            toolbar->setObjectName(QString::fromStdString("bar:" + bar->Name()));
            toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            mainWindow_.addToolBar(toolbar);
        }
        // Emptying the bar does not delete the actions, as this view is their parent.
        toolbar->clear();
        for (const auto &control : bar->Controls())
            toolbar->addAction(ActionFor(control->GetCommand()));
        toolbar->setVisible(bar->Visible());
    }
    // Bars the IDE no longer has.
    for (auto it = toolbars_.begin(); it != toolbars_.end();) {
        if (!ide_.GetCommandBars().Item(it->first)) {
            delete it->second;
            it = toolbars_.erase(it);
        } else {
            ++it;
        }
    }
}

QToolBar *CommandBarView::Toolbar(const std::string &name) const {
    const auto found = toolbars_.find(name);
    return found == toolbars_.end() ? nullptr : found->second;
}

QAction *CommandBarView::Action(const std::string &commandName) const {
    const auto found = actions_.find(commandName);
    return found == actions_.end() ? nullptr : found->second;
}

} // namespace velmora::studio
