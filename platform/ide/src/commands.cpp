// Commands, add-ins and command bars. Commands stay in the IDE for its life with their add-in
// (AddIns, by ProgID); executing one asks the connected add-in's CommandTarget for its status (with
// no text wanted) and runs it with the default option. A deleted command takes its controls off
// every bar. Commands are not kept between runs of a host.
#include "ide/commands.h"

#include <algorithm>

#include "paths.h"

namespace velmora::ide {

CommandBarControl &CommandBar::addControl(Command &command, int position) {
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(position - 1), controls_.size());
    auto inserted = controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(at),
                                     std::make_unique<CommandBarControl>(command, position));
    return **inserted;
}

void CommandBar::removeControlsOf(const Command &command) {
    std::erase_if(controls_, [&](const auto &control) { return &control->command() == &command; });
}

CommandBarControl *Command::addControl(CommandBar &bar, int position) {
    if (position < 1) return nullptr;
    return &bar.addControl(*this, position);
}

void Command::remove() {
    commands_.erase(*this);
}

CommandBar *CommandBars::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return bars_[static_cast<std::size_t>(index - 1)].get();
}

CommandBar *CommandBars::item(std::string_view name) const {
    for (const auto &bar : bars_) {
        if (equalsIgnoringCase(bar->name(), name)) return bar.get();
    }
    return nullptr;
}

Command *Commands::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return commands_[static_cast<std::size_t>(index - 1)].get();
}

Command *Commands::item(std::string_view fullName) const {
    for (const auto &command : commands_) {
        if (equalsIgnoringCase(command->name(), fullName)) return command.get();
    }
    return nullptr;
}

Command *Commands::addNamedCommand(AddIn &addIn, std::string_view name, Command::Definition definition) {
    if (name.empty()) return nullptr;
    std::string fullName = addIn.progId() + "." + std::string(name);
    if (item(fullName)) return nullptr;
    commands_.push_back(std::make_unique<Command>(*this, &addIn, std::move(fullName), std::move(definition)));
    return commands_.back().get();
}

CommandBar *Commands::addCommandBar(std::string_view name, CommandBarType type, CommandBar *parent,
                                    int position) {
    if (name.empty() || bars_.item(name)) return nullptr;
    const auto at =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(position, 1) - 1), 0, bars_.bars_.size());
    auto inserted = bars_.bars_.insert(bars_.bars_.begin() + static_cast<std::ptrdiff_t>(at),
                                       std::make_unique<CommandBar>(std::string(name), type, parent));
    return inserted->get();
}

bool Commands::removeCommandBar(CommandBar &bar) {
    auto &bars = bars_.bars_;
    auto found = std::find_if(bars.begin(), bars.end(), [&](const auto &b) { return b.get() == &bar; });
    if (found == bars.end()) return false;
    for (const auto &other : bars) {
        if (other->parent_ == &bar) other->parent_ = nullptr;
    }
    bars.erase(found);
    return true;
}

bool Commands::execute(std::string_view fullName) const {
    const Command *command = item(fullName);
    if (!command || !command->addIn() || !command->addIn()->connected()) return false;
    CommandTarget &target = *command->addIn()->target();
    if ((target.queryStatus(command->name(), StatusTextWanted::None) & kCommandEnabled) == 0) return false;
    return target.exec(command->name(), ExecuteOption::DoDefault);
}

AddIn &AddIns::add(std::string_view progId) {
    if (AddIn *known = item(progId)) return *known;
    addIns_.push_back(std::make_unique<AddIn>(std::string(progId)));
    return *addIns_.back();
}

AddIn *AddIns::item(std::string_view progId) const {
    for (const auto &addIn : addIns_) {
        if (equalsIgnoringCase(addIn->progId(), progId)) return addIn.get();
    }
    return nullptr;
}

void Commands::erase(Command &command) {
    for (const auto &bar : bars_.bars_)
        bar->removeControlsOf(command);
    std::erase_if(commands_, [&](const auto &c) { return c.get() == &command; });
}

} // namespace velmora::ide
