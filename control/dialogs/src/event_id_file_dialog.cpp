// The Create Event ID List File dialog. A project without a folder (no active project) is refused
// with the "choose a project" message: the file would otherwise have gone to "/EventId.h".
#include "ramulo/dialogs/event_id_file_dialog.h"

#include <algorithm>

#include "ramulo/dialogs/dialog_texts.h"
#include "ramulo/model/node_labels.h"
#include "vbase/case_compare.h"

namespace velmora::ramulo::dialogs {

using velmora::ui::Field;
using velmora::ui::FieldKind;

namespace {

constexpr std::string_view kExtension = ".h";

// Case counts here, so "X.H" does not end with ".h". The length test comes first because the
// unsigned subtraction would wrap for a text shorter than the tail.
bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The number of characters (UTF-8 code points) of a text: where a caret goes.
int CharacterCount(std::string_view text) {
    int count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped. The bytes C3 B6 of one letter
    // count once: C3 masks to C0, B6 to 80.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

EventIdFileDialog::EventIdFileDialog(velmora::ui::UiServices &ui, EventIdFileHost &host)
    : DialogModel("Create Event ID List File"), ui_(ui), host_(host) {
    Add(Field{.id = 0x7FFF,
              .kind = FieldKind::Label,
              .text = "Velmora detected no event id list file, do you want to create one?"});
    Add(Field{.id = kYes, .kind = FieldKind::Radio, .caption = "Yes", .group = 1});
    Add(Field{.id = kNo, .kind = FieldKind::Radio, .caption = "No", .group = 1});
    Add(Field{.id = kGroup, .kind = FieldKind::Label, .caption = "New File Information"});
    Add(Field{
        .id = kActiveProject, .kind = FieldKind::Radio, .caption = "Add to active project", .group = 2});
    Add(Field{.id = kActiveProjectName, .kind = FieldKind::Label});
    Add(Field{
        .id = kOtherProject, .kind = FieldKind::Radio, .caption = "Add to other project(s)", .group = 2});
    Add(Field{.id = kProjects, .kind = FieldKind::Choice});
    Add(Field{.id = kNameLabel, .kind = FieldKind::Label, .caption = "Header File Name:"});
    Add(Field{.id = kName, .kind = FieldKind::Text});
    onInit = [this](DialogModel &) { Init(); };
    onChange = [this](DialogModel &, int id) { Changed(id); };
    onOk = [this](DialogModel &) { return Ok(); };
}

// Puts the dialog into its "Yes, active project" state and fills the list of other projects from
// the host.
void EventIdFileDialog::Init() {
    SetChecked(kYes, true);
    SetChecked(kActiveProject, true);
    SetEnabled(kProjects, false);
    SetText(kName, "EventId");
    // Adds the extension to the bare name just set: the field becomes "EventId.h" with the caret
    // at 7, before the dot.
    NameTyped();
    const std::string active = host_.ActiveProjectName();
    SetText(kActiveProjectName, active);
    std::vector<std::string> others;
    // The active project is left out without regard to case. With "App" active, the names App,
    // Zed, app, Base leave Zed and Base, which the sort turns into Base, Zed.
    for (const std::string &project : host_.ProjectNames())
        if (!vbase::EqualsIgnoringCase(project, active)) others.push_back(project);
    std::stable_sort(others.begin(), others.end(), [](const std::string &a, const std::string &b) {
        return vbase::ToLowerAscii(a) < vbase::ToLowerAscii(b);
    });
    SetItems(kProjects, std::move(others));
    SetFocus(kName);
}

// Switches the lower half of the dialog on or off. Yes goes back to the starting choices, so a
// name typed earlier is lost.
void EventIdFileDialog::SetYes(bool yes) {
    for (int id : {kActiveProject, kOtherProject, kActiveProjectName, kName, kNameLabel, kGroup})
        SetEnabled(id, yes);
    if (yes) {
        SetChecked(kYes, true);
        SetChecked(kActiveProject, true);
        SetText(kName, "EventId.h");
        // The text above already carries its extension; the flag tells NameTyped to leave it
        // alone.
        appended_ = true;
        SetOkEnabled(true);
    } else {
        SetChecked(kNo, true);
        // NameTyped is not called here, since it would put ".h" into the emptied field. OK stays
        // enabled because No needs no further input.
        SetText(kName, "");
        SetItems(kProjects, GetField(kProjects).items, -1);
        SetOkEnabled(true);
    }
    // Holds for both answers: Yes selects the active project again, and the list belongs to the
    // other choice.
    SetEnabled(kProjects, false);
}

// A pick in kProjects needs no case, because OK does not depend on it; Ok itself refuses a missing
// pick.
void EventIdFileDialog::Changed(int id) {
    switch (id) {
    case kYes:
        SetYes(true);
        break;
    case kNo:
        SetYes(false);
        break;
    case kActiveProject:
        SetEnabled(kProjects, false);
        break;
    case kOtherProject:
        SetEnabled(kProjects, true);
        break;
    case kName:
        NameTyped();
        break;
    default:
        break;
    }
}

// Keeps the extension at the end while the user types. "Ev" becomes "Ev.h"; a text that still ends
// in ".h" after the extension was added is left as it is, so the extension is not doubled.
void EventIdFileDialog::NameTyped() {
    const std::string name = TrimmedText(GetField(kName).text);
    if (name.empty() || !EndsWith(name, kExtension)) appended_ = false;
    if (!(EndsWith(name, kExtension) && appended_)) {
        const std::string text = GetField(kName).text;
        SetText(kName, text + std::string(kExtension));
        appended_ = true;
        // Setting the text is followed by placing the caret before the extension, so typing goes
        // on within the name.
        SetCaret(kName, CharacterCount(text));
    }
    // The field is read again because its text may just have been extended. An emptied field now
    // holds ".h" alone, which disables OK.
    SetOkEnabled(!vbase::EqualsIgnoringCase(TrimmedText(GetField(kName).text), kExtension));
}

bool EventIdFileDialog::Refuse(std::string_view message, int fieldId) {
    ShowError(ui_, message);
    SetFocus(fieldId);
    return false;
}

// Settles the target project, then its folder, then the name, and calls Create last, so a refusal
// leaves nothing created.
bool EventIdFileDialog::Ok() {
    if (GetField(kNo).checked) return true;
    const std::string name = TrimmedText(GetField(kName).text);
    std::string project = GetField(kActiveProjectName).text;
    if (GetField(kOtherProject).checked) {
        const Field &projects = GetField(kProjects);
        if (projects.current < 0) return Refuse(kChooseProjectMessage, kProjects);
        project = projects.items[static_cast<std::size_t>(projects.current)];
    }
    const std::string folder = host_.ProjectDir(project);
    // No project folder (no active project, or it has gone): the file would have no place.
    if (folder.empty()) return Refuse(kChooseProjectMessage, kProjects);
    // Compares file names without their folders and without regard to case: a listed
    // "/projects/App/events.H" blocks "Events.h", wherever in the project it lies.
    for (const std::string &file : host_.ProjectFiles(project))
        if (vbase::EqualsIgnoringCase(FileNameOf(file), name))
            return Refuse("The file:" + name + " has already existed in the project:" + project + ".", kName);
    const std::string fullPath = folder + "/" + name;
    // Catches a file that stands in the folder without being listed in the project.
    if (host_.FileExists(fullPath)) return Refuse("The file: " + fullPath + " already exists.", kName);
    host_.Create(project, fullPath);
    return true;
}

} // namespace velmora::ramulo::dialogs
