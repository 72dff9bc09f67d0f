// Commands, add-ins and command bars. Commands stay in the IDE for its life with their add-in
// (AddIns, by ProgID); executing one asks the connected add-in's CommandTarget for its status (with
// no text wanted) and runs it with the default option. A deleted command takes its controls off
// every bar. Commands are not kept between runs of a host.
#include "ide/commands.h"

#include <algorithm>

#include "paths.h"

namespace velmora::ide {

// Positions count from 1, and the caller must not pass less; Command::AddControl checks this. With
// three controls, 1 inserts at the front and 9 is cut to index 3, the end. The control is told the
// position asked for, not the index it got.
CommandBarControl &CommandBar::AddControl(Command &command, int position) {
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(position - 1), controls_.size());
    auto inserted = controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at),
                                     std::make_unique<CommandBarControl>(command, position));
    // The reference is to the heap object, so it stays valid when later inserts move the vector's
    // elements.
    return **inserted;
}

void CommandBar::RemoveControlsOf(const Command &command) {
    // Matches by address, so the command must still be alive when this is called.
    std::erase_if(controls_, [&](const auto &control) { return &control->GetCommand() == &command; });
}

CommandBarControl *Command::AddControl(CommandBar &bar, int position) {
    if (position < 1) return nullptr;
    return &bar.AddControl(*this, position);
}

void Command::Remove() {
    // Erase destroys this very object, so nothing may use the command after this call.
    commands_.Erase(*this);
}

CommandBar *CommandBars::Item(int index) const {
    // Indexes count from 1; one outside the range gives null, not an error.
    if (index < 1 || index > Count()) return nullptr;
    return bars_[static_cast<std::size_t>(index - 1)].get();
}

CommandBar *CommandBars::Item(std::string_view name) const {
    for (const auto &bar : bars_) {
        if (EqualsIgnoringCase(bar->Name(), name)) return bar.get();
    }
    return nullptr;
}

Command *Commands::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return commands_[static_cast<std::size_t>(index - 1)].get();
}

Command *Commands::Item(std::string_view fullName) const {
    for (const auto &command : commands_) {
        if (EqualsIgnoringCase(command->Name(), fullName)) return command.get();
    }
    return nullptr;
}

// Prefixes the name with the ProgID: "Build" of add-in "Tool.Connect" becomes
// "Tool.Connect.Build". Gives null for an empty name or when the full name is taken, compared
// without regard to case. The list owns the command; the returned pointer holds until the command
// is removed.
Command *Commands::AddNamedCommand(AddIn &addIn, std::string_view name, Command::Definition definition) {
    if (name.empty()) return nullptr;
    std::string fullName = addIn.ProgId() + "." + std::string(name);
    if (Item(fullName)) return nullptr;
    commands_.push_back(std::make_unique<Command>(*this, &addIn, std::move(fullName), std::move(definition)));
    return commands_.back().get();
}

CommandBar *Commands::AddCommandBar(std::string_view name, CommandBarType type, CommandBar *parent,
                                    int position) {
    // Bar names are unique among all bars, whatever their parent, since Item searches by name
    // alone.
    if (name.empty() || bars_.Item(name)) return nullptr;
    const auto at =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(position, 1) - 1), 0, bars_.bars_.size());
    auto inserted = bars_.bars_.insert(bars_.bars_.begin() + static_cast<std::ptrdiff_t>(at),
                                       std::make_unique<CommandBar>(std::string(name), type, parent));
    return inserted->get();
}

bool Commands::RemoveCommandBar(CommandBar &bar) {
    auto &bars = bars_.bars_;
    auto found = std::find_if(bars.begin(), bars.end(), [&](const auto &b) { return b.get() == &bar; });
    if (found == bars.end()) return false;
    // Bars under the removed one stay in the list, so their parent_ is cleared first; otherwise it
    // would point to a destroyed bar.
    for (const auto &other : bars) {
        if (other->parent_ == &bar) other->parent_ = nullptr;
    }
    bars.erase(found);
    return true;
}

bool Commands::Execute(std::string_view fullName) const {
    const Command *command = Item(fullName);
    // Target() is dereferenced just below, so the connection has to be checked first. False also
    // stands for an unknown name, a disabled command or a failed Exec; the caller cannot tell them
    // apart.
    if (!command || !command->GetAddIn() || !command->GetAddIn()->Connected()) return false;
    CommandTarget &target = *command->GetAddIn()->Target();
    if ((target.QueryStatus(command->Name(), StatusTextWanted::None) & kCommandEnabled) == 0) return false;
    return target.Exec(command->Name(), ExecuteOption::DoDefault);
}

AddIn &AddIns::Add(std::string_view progId) {
    // Adding a known ProgID, in any case of letters, gives the existing entry, so commands that
    // point to it stay valid.
    if (AddIn *known = Item(progId)) return *known;
    addIns_.push_back(std::make_unique<AddIn>(std::string(progId)));
    return *addIns_.back();
}

AddIn *AddIns::Item(std::string_view progId) const {
    for (const auto &addIn : addIns_) {
        if (EqualsIgnoringCase(addIn->ProgId(), progId)) return addIn.get();
    }
    return nullptr;
}

void Commands::Erase(Command &command) {
    // Controls go before the command, because RemoveControlsOf needs it alive and controls refer
    // to it.
    for (const auto &bar : bars_.bars_)
        bar->RemoveControlsOf(command);
    std::erase_if(commands_, [&](const auto &c) { return c.get() == &command; });
}

} // namespace velmora::ide
