/*
 * Puts the add-in's commands and their toolbar into the IDE and takes them out again, both driven
 * by the table kCommands. Commands are found by full name alone, so creation, lookup and removal
 * all have to build it through FullCommandName.
 */
#include "lumbrix/shell/addin_commands.h"

#include "ide/ide.h"
#include "lumbrix/shell/lumbrix_ids.h"

namespace velmora::lumbrix {

// "Setting" becomes "Lumbrix.Connect.Setting".
std::string FullCommandName(std::string_view shortName) {
    return std::string(kConnectVersionIndependentProgId) + "." + std::string(shortName);
}

com::HRESULT CreateCommands(ide::Ide &ide, ide::AddIn &addIn) {
    ide::Commands &commands = ide.GetCommands();
    // "Setting" stands for the whole set: when it is missing, leftover commands and the toolbar go
    // first, so the early return below cannot keep an old toolbar.
    if (!commands.Item(FullCommandName("Setting"))) RemoveCommands(ide);
    if (ide.GetCommandBars().Item(kToolbarName)) return com::S_OK;

    ide::CommandBar *toolbar = commands.AddCommandBar(kToolbarName, ide::CommandBarType::Toolbar, nullptr, 1);
    if (!toolbar) return com::E_FAIL;
    int position = 1;
    for (const CommandSpec &entry : kCommands) {
        ide::Command *command = commands.Item(FullCommandName(entry.shortName));
        if (!command) {
            ide::Command::Definition definition;
            definition.buttonText = entry.buttonText;
            definition.tooltip = entry.tooltip;
            definition.msoButton = false;
            definition.bitmapId = entry.bitmapId;
            definition.status = ide::kCommandSupported | ide::kCommandEnabled;
            command = commands.AddNamedCommand(addIn, entry.shortName, std::move(definition));
        }
        // Positions count from 1 in table order. A failure leaves a partial set behind, which
        // Connect::OnConnection removes.
        if (!command || !command->AddControl(*toolbar, position++)) return com::E_FAIL;
    }
    toolbar->SetVisible(true);
    return com::S_OK;
}

void RemoveCommands(ide::Ide &ide) {
    ide::Commands &commands = ide.GetCommands();
    for (const CommandSpec &entry : kCommands) {
        if (ide::Command *command = commands.Item(FullCommandName(entry.shortName))) command->Remove();
    }
    if (ide::CommandBar *toolbar = ide.GetCommandBars().Item(kToolbarName))
        commands.RemoveCommandBar(*toolbar);
}

} // namespace velmora::lumbrix
