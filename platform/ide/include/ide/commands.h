#pragma once
// Named commands, command bars (toolbars) and the controls that put commands on them.
//
// An add-in names its commands through its AddIn object: the full name of a command is the
// add-in's ProgID, a dot and the short name ("Lumbrix.Connect.Show"). Executing an add-in's
// command asks the add-in's command target. Names of commands and command bars are compared
// without regard to case. A deleted command or removed command bar is gone: pointers to it
// must not be used afterwards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ide {

// Command status flags, as QueryStatus reports them.
enum CommandStatus : int {
    kCommandSupported = 1,
    kCommandEnabled = 2,
    kCommandLatched = 4,
    kCommandInvisible = 16,
};

// What the IDE wants from a status query, and how it asks a command to run.
enum class StatusTextWanted { None = 0, Name = 1, Status = 2 };
enum class ExecuteOption { DoDefault = 0, PromptUser = 1, DoNotPromptUser = 2, ShowHelp = 3 };

// The add-in's command interface: the IDE asks it for a command's status and has it run.
// The IDE itself asks with StatusTextWanted::None and runs with ExecuteOption::DoDefault.
class CommandTarget {
  public:
    virtual ~CommandTarget() = default;
    virtual int QueryStatus(std::string_view fullName, StatusTextWanted wanted) = 0; // CommandStatus flags
    virtual bool Exec(std::string_view fullName, ExecuteOption option) = 0;          // true when handled
};

// An add-in known to the IDE, by ProgID. The IDE keeps it (and the commands it named) for its
// whole life; the command target is there only while the add-in is connected.
class AddIn {
  public:
    explicit AddIn(std::string progId) : progId_(std::move(progId)) {}
    const std::string &ProgId() const { return progId_; }
    CommandTarget *Target() const { return target_; }
    bool Connected() const { return target_ != nullptr; }
    void Connect(CommandTarget &target) { target_ = &target; }
    void Disconnect() { target_ = nullptr; }

  private:
    std::string progId_;
    CommandTarget *target_ = nullptr;
};

class AddIns {
  public:
    // The add-in of that ProgID, known from now on (ProgIDs are compared without regard to case).
    AddIn &Add(std::string_view progId);
    AddIn *Item(std::string_view progId) const;
    int Count() const { return static_cast<int>(addIns_.size()); }

  private:
    std::vector<std::unique_ptr<AddIn>> addIns_;
};

enum class CommandBarType { Menu = 0, Toolbar = 23, Popup = 24 };

class Command;
class Commands;

class CommandBarControl {
  public:
    CommandBarControl(Command &command, int position) : command_(&command), position_(position) {}
    Command &GetCommand() const { return *command_; }
    int Position() const { return position_; }

  private:
    Command *command_;
    int position_;
};

class CommandBar {
  public:
    CommandBar(std::string name, CommandBarType type, CommandBar *parent)
        : name_(std::move(name)), type_(type), parent_(parent) {}

    const std::string &Name() const { return name_; }
    CommandBarType Type() const { return type_; }
    CommandBar *Parent() const { return parent_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // The controls in position order.
    const std::vector<std::unique_ptr<CommandBarControl>> &Controls() const { return controls_; }

  private:
    friend class Command;
    friend class Commands;
    CommandBarControl &AddControl(Command &command, int position);
    void RemoveControlsOf(const Command &command);

    std::string name_;
    CommandBarType type_;
    CommandBar *parent_;
    bool visible_ = false;
    std::vector<std::unique_ptr<CommandBarControl>> controls_;
};

class Command {
  public:
    struct Definition {
        std::string buttonText;
        std::string tooltip;
        bool msoButton = false;
        int bitmapId = 0;
        std::vector<std::string> contextGuids;
        int status = kCommandSupported | kCommandEnabled;
    };

    Command(Commands &commands, AddIn *addIn, std::string name, Definition definition)
        : commands_(commands), addIn_(addIn), name_(std::move(name)), definition_(std::move(definition)) {}

    const std::string &Name() const { return name_; } // the full name
    const Definition &GetDefinition() const { return definition_; }
    AddIn *GetAddIn() const { return addIn_; }

    // Puts a control for the command on the bar at the position (from 1; past the end means
    // last). Nothing when the position is below 1.
    CommandBarControl *AddControl(CommandBar &bar, int position);
    // Deletes the command and its controls on every bar.
    void Remove();

  private:
    friend class Commands;
    Commands &commands_;
    AddIn *addIn_;
    std::string name_;
    Definition definition_;
};

class CommandBars {
  public:
    int Count() const { return static_cast<int>(bars_.size()); }
    CommandBar *Item(int index) const;             // from 1 to Count(); nothing outside
    CommandBar *Item(std::string_view name) const; // nothing when no bar has the name

  private:
    friend class Commands;
    std::vector<std::unique_ptr<CommandBar>> bars_;
};

class Commands {
  public:
    explicit Commands(CommandBars &bars) : bars_(bars) {}

    int Count() const { return static_cast<int>(commands_.size()); }
    Command *Item(int index) const;
    Command *Item(std::string_view fullName) const; // nothing when there is no such command

    // Nothing when the add-in already has a command of that name, or the name is empty.
    Command *AddNamedCommand(AddIn &addIn, std::string_view name, Command::Definition definition);
    // Nothing when a bar of that name exists, or the name is empty.
    CommandBar *AddCommandBar(std::string_view name, CommandBarType type, CommandBar *parent = nullptr,
                              int position = 1);
    // Removes the bar and deletes it; false when it is not one of the IDE's bars.
    bool RemoveCommandBar(CommandBar &bar);

    // Runs a named command through its add-in's command target: false when there is no such
    // command, its add-in is not connected, the command is not enabled or it was not handled.
    bool Execute(std::string_view fullName) const;

  private:
    friend class Command;
    void Erase(Command &command);

    CommandBars &bars_;
    std::vector<std::unique_ptr<Command>> commands_;
};

} // namespace velmora::ide
