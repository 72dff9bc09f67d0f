#include "studio/command_bar_view.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "ide/ide.h"

namespace velmora::studio {

CommandBarView::CommandBarView(ide::Ide &ide, QMainWindow &mainWindow, QMenu &toolsMenu)
    : QObject(&mainWindow), ide_(ide), mainWindow_(mainWindow), toolsMenu_(toolsMenu) {
    connect(&toolsMenu_, &QMenu::aboutToShow, this, [this] { sync(); });
}

QAction *CommandBarView::actionFor(ide::Command &command) {
    const auto found = actions_.find(command.name());
    if (found != actions_.end()) return found->second;
    const ide::Command::Definition &definition = command.definition();
    auto *action = new QAction(QString::fromStdString(definition.buttonText), this);
    action->setToolTip(QString::fromStdString(definition.tooltip));
    action->setObjectName(QString::fromStdString(command.name()));
    const std::string name = command.name();
    connect(action, &QAction::triggered, this, [this, name] {
        ide_.commands().execute(name);
        if (afterCommand) afterCommand();
        sync();
    });
    actions_[name] = action;
    toolsMenu_.addAction(action);
    return action;
}

void CommandBarView::updateStatus(QAction &action, const std::string &commandName) const {
    ide::Command *command = ide_.commands().item(commandName);
    ide::AddIn *addIn = command ? command->addIn() : nullptr;
    const int status =
        addIn && addIn->target() ? addIn->target()->queryStatus(commandName, ide::StatusTextWanted::None) : 0;
    // A latched command (its window is open) stays enabled: running it again raises the window.
    action.setEnabled(status & (ide::kCommandEnabled | ide::kCommandLatched));
    action.setCheckable(status & ide::kCommandLatched);
    action.setChecked(status & ide::kCommandLatched);
    action.setVisible(command && !(status & ide::kCommandInvisible));
}

void CommandBarView::sync() {
    for (int i = 1; i <= ide_.commands().count(); ++i)
        actionFor(*ide_.commands().item(i));
    for (auto &[name, action] : actions_)
        updateStatus(*action, name);

    for (int i = 1; i <= ide_.commandBars().count(); ++i) {
        ide::CommandBar *bar = ide_.commandBars().item(i);
        if (bar->type() != ide::CommandBarType::Toolbar) continue;
        QToolBar *&toolbar = toolbars_[bar->name()];
        if (!toolbar) {
            toolbar = new QToolBar(QString::fromStdString(bar->name()), &mainWindow_);
            toolbar->setObjectName(QString::fromStdString("bar:" + bar->name()));
            toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            mainWindow_.addToolBar(toolbar);
        }
        toolbar->clear();
        for (const auto &control : bar->controls())
            toolbar->addAction(actionFor(control->command()));
        toolbar->setVisible(bar->visible());
    }
    // Bars the IDE no longer has.
    for (auto it = toolbars_.begin(); it != toolbars_.end();) {
        if (!ide_.commandBars().item(it->first)) {
            delete it->second;
            it = toolbars_.erase(it);
        } else {
            ++it;
        }
    }
}

QToolBar *CommandBarView::toolbar(const std::string &name) const {
    const auto found = toolbars_.find(name);
    return found == toolbars_.end() ? nullptr : found->second;
}

QAction *CommandBarView::action(const std::string &commandName) const {
    const auto found = actions_.find(commandName);
    return found == actions_.end() ? nullptr : found->second;
}

} // namespace velmora::studio
