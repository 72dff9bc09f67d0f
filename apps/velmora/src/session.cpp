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

std::filesystem::path programFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

bool isFolder(const std::filesystem::path &path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// The add-in's windows are the host's: the add-in library, loaded by its registration, exports
// the call that gives them to it. The library is found among the loaded objects by its name.
void giveAddInItsWindows(lumbrix::ShellUi *ui) {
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
bool registeredLibraryExists(const com::ClassRegistry &registry, const char *progId) {
    const std::optional<com::CLSID> clsid = registry.ClsidFromProgId(progId);
    if (!clsid) return false;
    const std::optional<com::RegistryStore> store = registry.Read();
    if (!store) return false;
    const std::optional<std::string> library =
        store->GetValue("CLSID\\" + com::FormatGuid(*clsid) + "\\InprocServer32", "@");
    std::error_code ignored;
    return library && std::filesystem::is_regular_file(*library, ignored);
}

bool queueHoldsMessages() {
    const int fd = vwin::QueueFd();
    if (fd < 0) return false;
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
}

} // namespace

std::string installedLibrary(const std::string &fileName) {
    return (programFolder().parent_path() / "lib" / fileName).lexically_normal().string();
}

std::string installedProgram(const std::string &fileName) {
    return (programFolder() / fileName).string();
}

std::string installedHelpFolder() {
    const std::filesystem::path installed = programFolder().parent_path() / "share/velmora/help";
    if (isFolder(installed / lumbrix::kHelpFileName)) return installed.lexically_normal().string();
#ifdef VELMORA_SOURCE_HELP_FOLDER
    // A program run from its build tree: the help topics of the sources.
    if (isFolder(std::filesystem::path(VELMORA_SOURCE_HELP_FOLDER) / lumbrix::kHelpFileName))
        return VELMORA_SOURCE_HELP_FOLDER;
#endif
    return installed.lexically_normal().string();
}

Session::Session(CommandLineUi &ui) : ui_(ui), ide_(std::make_unique<ide::Ide>()) {
    ide_->windows().setClassRegistry(registry_);
    ide_->windows().setControlSite({nullptr, &ui_});
}

Session::~Session() {
    if (loader_) loader_->unloadAll();
    giveAddInItsWindows(nullptr);
    loader_.reset();
    ide_.reset();
}

bool Session::registerMissing() {
    const std::pair<const char *, const char *> classes[] = {
        {velmora::ramulo::kRamuloVersionIndependentProgId, "libRamulo.so"},
        {lumbrix::kAddInProgId.data(), "libLumbrix.so"},
    };
    for (const auto &[progId, library] : classes) {
        if (registeredLibraryExists(registry_, progId)) continue;
        if (const com::Status status = registry_.Register(installedLibrary(library)); !status.ok()) {
            report("cannot register " + installedLibrary(library) + ": " + status.message);
            return false;
        }
    }
    for (const ide::AddInRegistration &addIn : ide::registeredAddIns())
        if (addIn.progId == lumbrix::kAddInProgId) return true;
    if (const com::Status status =
            ide::registerAddIn(lumbrix::lumbrixAddInRegistration(installedHelpFolder()));
        !status.ok()) {
        report("cannot register the add-in Lumbrix: " + status.message);
        return false;
    }
    return true;
}

bool Session::start() {
    if (!registerMissing()) return false;
    loader_ = std::make_unique<ide::AddInLoader>(*ide_, registry_, ide::addInRegistrationFile());
    for (const std::string &problem : loader_->loadStartupAddIns())
        report(problem);
    giveAddInItsWindows(&ui_);
    settle();
    if (!ide_->windows().item("Velmora")) {
        report("the add-in Lumbrix could not be loaded");
        return false;
    }
    return true;
}

bool Session::open(const std::string &solutionFile) {
    try {
        ide_->solution().open(solutionFile);
    } catch (const ide::FileError &error) {
        report(error.what());
        return false;
    }
    settle();
    return true;
}

bool Session::openFolder(const std::string &folder) {
    const std::string name = std::filesystem::path(folder).filename().string();
    try {
        ide_->solution().createFromSourceFolder(folder, name);
    } catch (const ide::FileError &error) {
        report(error.what());
        return false;
    }
    report("made the solution " + ide_->solution().fullName() + " from the sources in " + folder);
    settle();
    return true;
}

void Session::settle() {
    // Whatever the add-in and the control posted to themselves while a call ran (the tree's
    // first build, notifications), until nothing is left.
    vwin::PumpMessages();
    for (int round = 0; round < 10000 && queueHoldsMessages(); ++round)
        vwin::PumpMessages();
}

void Session::reportPane() {
    ide::OutputWindowPanes &panes = ide_->windows().output().outputWindow()->outputWindowPanes();
    for (int i = 1; i <= panes.count(); ++i) {
        if (panes.item(i)->name() != "Velmora") continue;
        const std::string &text = panes.item(i)->text();
        if (paneShown_ > text.size()) paneShown_ = 0;
        std::string fresh = text.substr(paneShown_);
        paneShown_ = text.size();
        for (const char *connection : {"Velmora connected!\n", "Velmora disconnected!\n"})
            for (std::size_t at; (at = fresh.find(connection)) != std::string::npos;)
                fresh.erase(at, std::string_view(connection).size());
        report(fresh);
    }
}

void Session::skipPane() {
    ide::OutputWindowPanes &panes = ide_->windows().output().outputWindow()->outputWindowPanes();
    for (int i = 1; i <= panes.count(); ++i)
        if (panes.item(i)->name() == "Velmora") paneShown_ = panes.item(i)->text().size();
}

bool Session::saveAll() {
    if (ide_->executeCommand("File.SaveAll")) {
        settle();
        return true;
    }
    ide::Documents &documents = ide_->documents();
    for (int i = 1; i <= documents.count(); ++i) {
        ide::Document *document = documents.item(i);
        if (!document || document->saved()) continue;
        std::string reason;
        if (!document->save({}, &reason))
            report(reason.empty() ? document->fullName() + ": cannot be saved" : reason);
    }
    settle();
    return false;
}

} // namespace velmora::cli
