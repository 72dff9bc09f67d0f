// The Create Event ID List File dialog: offered when the control knows no event identifier list
// file. "Yes" creates a header (named "EventId.h" unless the user types another name; the box
// always ends the name with ".h") in the active project or in another one, and makes it the
// control's list file; "No" creates nothing. The checks (a project chosen, no file of that name
// in the project, none on disk) keep the dialog open with their message.
#pragma once

#include <string>
#include <vector>

#include "vui/dialog_model.h"

namespace velmora::ramulo::dialogs {

// What the dialog asks the host and how it creates the file.
class EventIdFileHost {
  public:
    virtual ~EventIdFileHost() = default;
    virtual std::string ActiveProjectName() = 0;
    virtual std::vector<std::string> ProjectNames() = 0;
    virtual std::string ProjectDir(const std::string &project) = 0;
    virtual std::vector<std::string> ProjectFiles(const std::string &project) = 0;
    virtual bool FileExists(const std::string &path) = 0;
    // Creates the file, adds it to the project and makes it the control's list file.
    virtual void Create(const std::string &project, const std::string &fullPath) = 0;
};

class EventIdFileDialog final : public velmora::ui::DialogModel {
  public:
    static constexpr int kYes = 1006;
    static constexpr int kNo = 1007;
    static constexpr int kGroup = 469;
    static constexpr int kActiveProject = 463;
    static constexpr int kActiveProjectName = 467;
    static constexpr int kOtherProject = 465;
    static constexpr int kProjects = 1010;
    static constexpr int kNameLabel = 468;
    static constexpr int kName = 1003;

    EventIdFileDialog(velmora::ui::UiServices &ui, EventIdFileHost &host);

  private:
    void Init();
    void Changed(int id);
    void SetYes(bool yes);
    void NameTyped();
    bool Ok();
    bool Refuse(std::string_view message, int field);

    velmora::ui::UiServices &ui_;
    EventIdFileHost &host_;
    bool appended_ = false; // the box has added ".h" itself
};

inline constexpr std::string_view kChooseProjectMessage =
    "Please choose a project to contain new event identifier file";

} // namespace velmora::ramulo::dialogs
