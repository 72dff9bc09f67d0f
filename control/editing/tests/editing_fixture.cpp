/*
 * Builds a control on a temporary solution and gives the tests ways to drive it and to read its
 * state. Commands send requests through the control to the add-in's worker, which works on the
 * IDE, while IDE events come back through the forwarder to LoaderControl, which hands them to the
 * loader that keeps the tree and records current. The constructor sets up this circle and the
 * destructor undoes it. MakeBaseSolution must run before tests that rely on "Lamp", since the
 * helpers walk the tree and records it fills.
 */
#include "editing_fixture.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "com/bstr.h"
#include "ide/document.h"
#include "ide/documents.h"
#include "ide/output_window.h"
#include "ramulo/model/node_labels.h"
#include "ramulo/model/tree_dump.h"

namespace velmora::ramulo::editing::testing {

namespace fs = std::filesystem;
using velmora::com::S_OK;
using velmora::com::Utf8FromBstr;

velmora::com::HRESULT LoaderControl::OnDocumentSaved(velmora::com::BSTR path) {
    if (loader) loader->DocumentSaved(Utf8FromBstr(path));
    return S_OK;
}
// A nonzero `opened` rereads the solution and zero closes it. As in the other handlers, a null
// loader makes this a no-op that still reports S_OK, which covers the time before the constructor
// sets the pointer and after the destructor clears it.
velmora::com::HRESULT LoaderControl::OnProjectUpdated(std::int32_t opened) {
    if (!loader) return S_OK;
    if (opened != 0)
        loader->Refresh();
    else
        loader->CloseSolution();
    return S_OK;
}
velmora::com::HRESULT LoaderControl::OnItemAdded(velmora::com::BSTR item) {
    if (loader) loader->ItemAdded(Utf8FromBstr(item));
    return S_OK;
}
velmora::com::HRESULT LoaderControl::OnItemRemoved(velmora::com::BSTR item) {
    if (loader) loader->ItemRemoved(Utf8FromBstr(item));
    return S_OK;
}

// The solution and project are created before the forwarder subscribes, so their own events do not
// reach the loader. A test starts with an unbuilt tree until BuildTree is called.
EditingFixture::EditingFixture() {
    ide.GetSolution().Create(Path("demo.vmsln"));
    QDir().mkpath(QString::fromStdString(Path("App")));
    velmora::ide::Project &project = ide.GetSolution().AddNewProject("App", Path("App/App.vmproj"));
    ide.SelectProjects({&project});
    control->loader = &loader;
    EXPECT_TRUE(velmora::com::Succeeded(
        connection.Connect(static_cast<velmora::ramulo::IRamuloCtrl *>(control), *sink.Get()).hr));
    forwarder.Subscribe(ide.GetEvents());
    forwarder.SetControl(control);
}

// Takes the circle apart from the event side: first no more IDE events arrive, then the connection
// goes, then the loader pointer is cleared so a notification after that finds null. Release comes
// last because the control was made with a bare new and the fixture holds that reference.
EditingFixture::~EditingFixture() {
    forwarder.SetControl(nullptr);
    forwarder.Unsubscribe();
    connection.Disconnect();
    control->loader = nullptr;
    control->Release();
}

std::string EditingFixture::Path(const std::string &name) const {
    return folder.filePath(QString::fromStdString(name)).toStdString();
}

// Without functions, each line containing "[function" is dropped and the rest keep their order.
// The tests use this form for a tree whose documents are not yet saved, and the full form once the
// saves were heard.
std::string EditingFixture::Dump(const StateTree &of, bool withFunctions) const {
    const std::string all = DumpTree(of);
    if (withFunctions) return all;
    std::istringstream lines(all);
    std::string out, line;
    while (std::getline(lines, line))
        if (line.find("[function") == std::string::npos) out += line + "\n";
    return out;
}

void EditingFixture::SaveAll() {
    ASSERT_TRUE(ide.GetDocuments().SaveAll());
}

// The second loader shares the host, and so the same IDE, but has its own timers, so nothing it
// schedules mixes with the fixture's. Timers and loader end with this call, while the loaded tree
// and records stay in `fresh`.
void EditingFixture::LoadFresh(FreshLoad &fresh) {
    velmora::ramulo::testing::FakeTimers freshTimers;
    RefreshTimers freshRefresh{freshTimers};
    SolutionLoader freshLoader(fresh.tree, fresh.records, host, scannerBoxes, freshRefresh);
    freshLoader.BuildTree();
}

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a
// difference in the compared text and not as an error here.
std::string ReadFile(const std::string &name) {
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string EditingFixture::FilesOnDisk() const {
    std::string all;
    for (const AppRecordList &apps : records.apps)
        for (const AppRecord &app : apps)
            for (const std::string &file : {app.headerPath, app.sourcePath})
                all += "== " + file + "\n" + ReadFile(file);
    return all;
}

std::string EditingFixture::DocumentTexts() {
    std::string all;
    for (const AppRecordList &apps : records.apps)
        for (const AppRecord &app : apps)
            for (const std::string &file : {app.headerPath, app.sourcePath}) {
                // An open document wins over the disk, so unsaved edits are visible here while
                // FilesOnDisk still shows the saved text. Files without an open document read the
                // same in both.
                velmora::ide::Document *document = ide.GetDocuments().Find(file);
                all += "== " + file + "\n" + (document ? document->Text() : ReadFile(file));
            }
    return all;
}

std::string EditingFixture::PaneText() {
    velmora::ide::OutputWindowPane *pane = services.GetOutputPane().Pane();
    return pane ? pane->Text() : std::string();
}

// Writes a main.c that starts the engine and activates each recorded application, then compiles
// and runs it with the application sources. It reads the files on disk, so unsaved edits are not
// built.
std::string EditingFixture::BuildAndRun() {
    const fs::path build = fs::path(Path("build"));
    fs::create_directories(build);
    std::string sources, declarations, activations;
    for (const AppRecordList &apps : records.apps)
        for (const AppRecord &app : apps) {
            sources += " " + app.sourcePath;
            declarations += "#include \"" + app.headerPath + "\"\nSME_APP_DEC(" + app.name + ");\n";
            activations += "\tif (!SmeActivateApp(SME_APP(" + app.name + "), 0)) return 3;\n";
        }
    // The stream is a temporary, so main.c is flushed and closed at the end of this statement,
    // before a compiler reads it. The program's exit codes tell a failed engine start (2) from a
    // failed activation (3).
    std::ofstream(build / "main.c") << "#include \"sme.h\"\n"
                                    << declarations << "int main(void) {\n"
                                    << "\tstatic SME_ENGINE_CONTEXT_T context;\n"
                                    << "\tif (!SmeInitEngine(&context)) return 2;\n"
                                    << activations << "\treturn 0;\n}\n";
    const std::string eventFile =
        records.eventIdFilePath.empty() ? std::string() : " -include " + records.eventIdFilePath;
    const std::string flags = std::string("-Wall -Wextra -Werror -Wno-comment -Wno-unused-parameter ") +
                              VELMORA_ENGINE_INCLUDE_FLAGS + " " + VELMORA_SANITIZER_FLAGS + eventFile;
    // The rpath lets the built programs find a shared engine library at run time without any
    // environment setting.
    const std::string link = std::string(VELMORA_ENGINE_LIBRARY) + " -Wl,-rpath," +
                             fs::path(VELMORA_ENGINE_LIBRARY).parent_path().string();
    const std::string log = (build / "log").string();
    const std::string dir = build.string();
    // "-x c" forces the language of the application sources whatever their suffix, and "-x none"
    // ends that before the library, which would otherwise be parsed as source text.
    const std::string asC = std::string(VELMORA_C_COMPILER) + " -std=c99 -pedantic-errors " + flags + " " +
                            dir + "/main.c -x c" + sources + " -x none " + link + " -o " + dir + "/run_c";
    const std::string asCpp = std::string(VELMORA_CXX_COMPILER) + " -x c++ -std=c++20 " + flags + " " + dir +
                              "/main.c" + sources + " -x none " + link + " -o " + dir + "/run_cpp";
    // Each command starts the log afresh with ">" and the program appends to it, so on failure the
    // log belongs to the command that is returned. The program runs after a successful compile,
    // and the C++ build is tried after C passed.
    for (const std::string &command :
         {asC + " > " + log + " 2>&1 && " + dir + "/run_c >> " + log + " 2>&1",
          asCpp + " > " + log + " 2>&1 && " + dir + "/run_cpp >> " + log + " 2>&1"})
        if (std::system(command.c_str()) != 0) return command + "\n" + ReadFile(log);
    return {};
}

// Walks one name per level below project "App": "Lamp/On/Dim" takes three rounds. An empty path
// takes none and gives the project itself, and a name that is not found ends the walk with
// kNoNode.
Node EditingFixture::Find(const std::string &pathOfNames) const {
    Node at = kNoNode;
    for (Node project = tree.FirstChild(tree.Root()); project != kNoNode; project = tree.NextSibling(project))
        if (ProjectNameOf(tree.Label(project)) == "App") at = project;
    std::istringstream names(pathOfNames);
    std::string name;
    while (at != kNoNode && std::getline(names, name, '/')) {
        Node found = kNoNode;
        // States compare by StateName because a default state's label has a suffix, as in "Dim
        // (default)". Applications and handlers compare by label.
        for (Node child = tree.FirstChild(at); child != kNoNode && found == kNoNode;
             child = tree.NextSibling(child))
            if (tree.Is(child, NF_APPLICATION | NF_STATE | NF_HANDLER) &&
                (tree.Is(child, NF_STATE) ? tree.StateName(child) : tree.Label(child)) == name)
                found = child;
        at = found;
    }
    return at;
}

void EditingFixture::MakeBaseSolution() {
    loader.BuildTree();
    using velmora::ui::Answer;
    // The event identifier file, through its dialog, then with the events filled in.
    ui.Script().Dialog().Ok();
    CreateEventIdFileCommand(context);
    ASSERT_EQ(records.eventIdFilePath, Path("App/EventId.h"));
    {
        std::string text = ReadFile(records.eventIdFilePath);
        // The new identifiers go right behind this marker. As enumerators they count on from the
        // first, so EvSwitch to EvReset are 1 to 4.
        const std::string open = "/*{{SME_EVENT_ID_LIST_DECLARE*/\n";
        const std::size_t at = text.find(open);
        ASSERT_NE(at, std::string::npos) << text;
        text.insert(at + open.size(), "\tEvSwitch = 1,\n\tEvTimer,\n\tEvPower,\n\tEvReset,\n");
        std::ofstream(records.eventIdFilePath) << text;
    }
    Node project = Find("");
    ui.Script().Dialog().SetText(417, "Lamp").Ok();
    NewApplicationCommand(context, project);
    ASSERT_NE(Find("Lamp"), kNoNode) << Dump();
    // Parents come before their children, since each parent is looked up by path. The first state
    // under a parent becomes its default, which makes Off and Dim the defaults.
    for (auto [parent, name] : {std::pair<const char *, const char *>{"Lamp", "Off"},
                                {"Lamp", "On"},
                                {"Lamp/On", "Dim"},
                                {"Lamp/On", "Bright"}}) {
        ui.Script().Dialog().SetText(417, name).Ok();
        NewStateCommand(context, Find(parent));
        ASSERT_NE(Find(std::string(parent) + "/" + name), kNoNode) << Dump();
    }
    for (auto [owner, target] :
         {std::pair<const char *, const char *>{"Lamp/Off", "On"}, {"Lamp/On", "Off"}}) {
        const Node at = Find(owner);
        // The dialog's destination is chosen by position, so the index comes from the same list of
        // names: Lamp is 0, Off is 1 and On is 2.
        std::vector<std::string> targets =
            tree.CollectNames(tree.ApplicationOf(at), NF_APPLICATION | NF_STATE);
        const int index =
            static_cast<int>(std::find(targets.begin(), targets.end(), target) - targets.begin());
        ui.Script().Dialog().SetText(461, "EvSwitch").Check(1006).Choose(1010, index).Ok();
        AddEventHandlerCommand(context, at);
        ASSERT_NE(Find(std::string(owner) + "/EvSwitch"), kNoNode) << Dump();
    }
    // The refresh after the save makes the tree the one the saved files give, so later comparisons
    // with a fresh load start from equal trees.
    SaveAll();
    loader.Refresh();
    ASSERT_TRUE(ui.Script().empty());
    ASSERT_EQ(records.eventIds, (std::vector<std::string>{"EvSwitch", "EvTimer", "EvPower", "EvReset"}));
    // Forgets the prompts shown so far, so a test that reads Shown() sees its own prompts and none
    // from this setup.
    ui.ClearShown();
}

} // namespace velmora::ramulo::editing::testing
