// The session: the IDE without windows, the registration of the add-in and the control, the
// add-in's loading, the pane and File.SaveAll. What the add-in and the control write to the output
// pane "Velmora" while a command runs goes to standard error (the trace lines of tracked programs
// excepted: track prints the states and skips the pane).
#include "session.h"

#include <dlfcn.h>
#include <link.h>
#include <poll.h>

#include <cstring>
#include <filesystem>

#include "com/guid.h"
#include "com/registry_store.h"
#include "ide/addin_registration.h"
#include "ide/file_error.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "messages.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "vwin/win.h"

namespace velmora::cli {
namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

bool IsFolder(const std::filesystem::path &path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// The add-in's windows are the host's: the add-in library, loaded by its registration, exports
// the call that gives them to it. The library is found among the loaded objects by its name.
void GiveAddInItsWindows(lumbrix::ShellUi *ui) {
    std::string path;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *found) {
            const char *name = info->dlpi_name;
            const std::size_t length = name ? std::strlen(name) : 0;
            constexpr std::string_view wanted = "/libLumbrix.so";
            if (length >= wanted.size() && std::string_view(name + length - wanted.size()) == wanted) {
                *static_cast<std::string *>(found) = name;
                return 1;
            }
            return 0;
        },
        &path);
    if (path.empty()) return;
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    using SetShellUi = void (*)(lumbrix::ShellUi *);
    if (auto set = reinterpret_cast<SetShellUi>(dlsym(library, "LumbrixSetShellUi"))) set(ui);
    dlclose(library);
}

// Whether the class is registered with a library that is still there (an installation that
// was moved or removed leaves its registration behind).
bool RegisteredLibraryExists(const com::ClassRegistry &registry, const char *progId) {
    const std::optional<com::CLSID> clsid = registry.ClsidFromProgId(progId);
    if (!clsid) return false;
    const std::optional<com::RegistryStore> store = registry.Read();
    if (!store) return false;
    const std::optional<std::string> library =
        store->GetValue("CLSID\\" + com::FormatGuid(*clsid) + "\\InprocServer32", "@");
    std::error_code ignored;
    return library && std::filesystem::is_regular_file(*library, ignored);
}

bool QueueHoldsMessages() {
    const int fd = vwin::QueueFd();
    if (fd < 0) return false;
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
}

} // namespace

std::string InstalledLibrary(const std::string &fileName) {
    return (ProgramFolder().parent_path() / "lib" / fileName).lexically_normal().string();
}

std::string InstalledProgram(const std::string &fileName) {
    return (ProgramFolder() / fileName).string();
}

std::string InstalledHelpFolder() {
    const std::filesystem::path installed = ProgramFolder().parent_path() / "share/velmora/help";
    if (IsFolder(installed / lumbrix::kHelpFileName)) return installed.lexically_normal().string();
#ifdef VELMORA_SOURCE_HELP_FOLDER
    // A program run from its build tree: the help topics of the sources.
    if (IsFolder(std::filesystem::path(VELMORA_SOURCE_HELP_FOLDER) / lumbrix::kHelpFileName))
        return VELMORA_SOURCE_HELP_FOLDER;
#endif
    return installed.lexically_normal().string();
}

Session::Session(CommandLineUi &ui) : ui_(ui), ide_(std::make_unique<ide::Ide>()) {
    ide_->GetWindows().SetClassRegistry(registry_);
    ide_->GetWindows().SetControlSite({nullptr, &ui_});
}

Session::~Session() {
    if (loader_) loader_->UnloadAll();
    GiveAddInItsWindows(nullptr);
    loader_.reset();
    ide_.reset();
}

bool Session::RegisterMissing() {
    const std::pair<const char *, const char *> classes[] = {
        {velmora::ramulo::kRamuloVersionIndependentProgId, "libRamulo.so"},
        {lumbrix::kAddInProgId.data(), "libLumbrix.so"},
    };
    for (const auto &[progId, library] : classes) {
        if (RegisteredLibraryExists(registry_, progId)) continue;
        if (const com::Status status = registry_.Register(InstalledLibrary(library)); !status.IsOk()) {
            Report("cannot register " + InstalledLibrary(library) + ": " + status.message);
            return false;
        }
    }
    for (const ide::AddInRegistration &addIn : ide::RegisteredAddIns())
        if (addIn.progId == lumbrix::kAddInProgId) return true;
    if (const com::Status status =
            ide::RegisterAddIn(lumbrix::LumbrixAddInRegistration(InstalledHelpFolder()));
        !status.IsOk()) {
        Report("cannot register the add-in Lumbrix: " + status.message);
        return false;
    }
    return true;
}

bool Session::Start() {
    if (!RegisterMissing()) return false;
    loader_ = std::make_unique<ide::AddInLoader>(*ide_, registry_, ide::AddInRegistrationFile());
    for (const std::string &problem : loader_->LoadStartupAddIns())
        Report(problem);
    GiveAddInItsWindows(&ui_);
    Settle();
    if (!ide_->GetWindows().Item("Velmora")) {
        Report("the add-in Lumbrix could not be loaded");
        return false;
    }
    return true;
}

bool Session::Open(const std::string &solutionFile) {
    try {
        ide_->GetSolution().Open(solutionFile);
    } catch (const ide::FileError &error) {
        Report(error.what());
        return false;
    }
    Settle();
    return true;
}

bool Session::OpenFolder(const std::string &folder) {
    const std::string name = std::filesystem::path(folder).filename().string();
    try {
        ide_->GetSolution().CreateFromSourceFolder(folder, name);
    } catch (const ide::FileError &error) {
        Report(error.what());
        return false;
    }
    Report("made the solution " + ide_->GetSolution().FullName() + " from the sources in " + folder);
    Settle();
    return true;
}

void Session::Settle() {
    // Whatever the add-in and the control posted to themselves while a call ran (the tree's
    // first build, notifications), until nothing is left.
    vwin::PumpMessages();
    for (int round = 0; round < 10000 && QueueHoldsMessages(); ++round)
        vwin::PumpMessages();
}

void Session::ReportPane() {
    ide::OutputWindowPanes &panes = ide_->GetWindows().Output().GetOutputWindow()->GetOutputWindowPanes();
    for (int i = 1; i <= panes.Count(); ++i) {
        if (panes.Item(i)->Name() != "Velmora") continue;
        const std::string &text = panes.Item(i)->Text();
        if (paneShown_ > text.size()) paneShown_ = 0;
        std::string fresh = text.substr(paneShown_);
        paneShown_ = text.size();
        for (const char *connection : {"Velmora connected!\n", "Velmora disconnected!\n"})
            for (std::size_t at; (at = fresh.find(connection)) != std::string::npos;)
                fresh.erase(at, std::string_view(connection).size());
        Report(fresh);
    }
}

void Session::SkipPane() {
    ide::OutputWindowPanes &panes = ide_->GetWindows().Output().GetOutputWindow()->GetOutputWindowPanes();
    for (int i = 1; i <= panes.Count(); ++i)
        if (panes.Item(i)->Name() == "Velmora") paneShown_ = panes.Item(i)->Text().size();
}

bool Session::SaveAll() {
    if (ide_->ExecuteCommand("File.SaveAll")) {
        Settle();
        return true;
    }
    ide::Documents &documents = ide_->GetDocuments();
    for (int i = 1; i <= documents.Count(); ++i) {
        ide::Document *document = documents.Item(i);
        if (!document || document->Saved()) continue;
        std::string reason;
        if (!document->Save({}, &reason))
            Report(reason.empty() ? document->FullName() + ": cannot be saved" : reason);
    }
    Settle();
    return false;
}

} // namespace velmora::cli
