// The add-in's connection object, "Lumbrix.Connect": IDTExtensibility2 for the IDE, which hands it
// the IDE object (ide::Ide*) and its entry (ide::AddIn*) as Application and AddInInst, and the
// IDE's ide::CommandTarget, which calls QueryStatus with no text wanted and Exec with the default
// option.
//
// - The commands' windows (code line calculator, settings dialog, help page, about box, the
//   requests' message boxes) are a ShellUi. The add-in has its own on the desktop (QtShellUi, on
//   the UI layer's Qt backend, as the dialogs are the add-in's own resources): they are made on
//   first use while a Qt widgets application runs and deleted with the connection (hosts disconnect
//   add-ins before their application goes, so the help viewer goes before Qt does). A host that
//   wants other windows gives its ShellUi through the exported LumbrixSetShellUi before connecting;
//   it is used instead. With neither, the requests' message boxes become pane lines ("<caption>:
//   <text>") so that nothing is lost, and the dialog commands open nothing.
// - "Velmora connected!\n" and "Velmora disconnected!\n" keep their own line break, so the pane
//   shows a blank line after each.
// - Disconnection also hides the tool window: the IDE keeps every window it made, and a window
//   whose control no longer has an add-in behind it would otherwise stay on screen (a new
//   connection makes a new one).
#include "lumbrix/shell/connect.h"

#include <optional>

#include "ide/ide.h"
#include "lumbrix/services/ide_services.h"
#include "lumbrix/services/lumbrix_request_worker.h"
#include "lumbrix/settings/lumbrix_addin.h"
#include "lumbrix/shell/addin_commands.h"
#include "lumbrix/shell/lumbrix_ids.h"
#include "lumbrix/shell/shell_ui.h"
#include "qt_shell_ui.h"
#include "ramulo/protocol/ramulo_ids.h"
#include "vbase/case_compare.h"

namespace velmora::lumbrix {
namespace {

constexpr std::string_view kHelpIntroduction = "::/introduction.htm";

// The five commands, in the order of kCommands.
enum class AddInCommand { Show, CodeLine, Setting, Help, About };

// Which of the five commands a full name is.
std::optional<AddInCommand> CommandNamed(std::string_view fullName) {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (vbase::EqualsIgnoringCase(fullName, FullCommandName(kCommands[i].shortName)))
            return static_cast<AddInCommand>(i);
    }
    return std::nullopt;
}

} // namespace

com::ComPtr<Connect> Connect::Create() {
    return com::ComPtr<Connect>::Attach(new Connect());
}

Connect::Connect() = default;

Connect::~Connect() {
    ReleaseAll();
}

com::HRESULT Connect::QueryInterface(const com::IID &iid, void **object) {
    if (object == nullptr) return com::E_POINTER;
    if (iid == com::IUnknown::kIid || iid == IDTExtensibility2::kIid) {
        *object = static_cast<IDTExtensibility2 *>(this);
        AddRef();
        return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
}

std::uint32_t Connect::AddRef() {
    return refs_.Add();
}

std::uint32_t Connect::Release() {
    const std::uint32_t left = refs_.Drop();
    if (left == 0) delete this;
    return left;
}

void Connect::Messages::ShowError(std::string_view caption, std::string_view text) {
    if (ShellUi *ui = connect_.GetWindows()) {
        ui->ShowError(caption, text);
    } else if (connect_.services_) {
        connect_.services_->GetOutputPane().WriteLine(std::string(caption) + ": " + std::string(text));
    }
}

ShellUi *Connect::GetWindows() {
    if (ShellUi *hostWindows = CurrentShellUi()) return hostWindows;
    if (!ownWindows_) ownWindows_ = MakeDesktopWindows();
    return ownWindows_.get();
}

void Connect::WriteToPane(std::string_view text) {
    if (services_) services_->GetOutputPane().WriteLine(text);
}

com::HRESULT Connect::OnConnection(ide::Ide *application, ConnectMode, ide::AddIn *addInInst, void *) {
    ReleaseAll();
    if (!application || !addInInst) return com::E_INVALIDARG;
    ide_ = application;
    addIn_ = addInInst;
    addIn_->Connect(*this);
    forwarder_.ClearProjectBeingAdded();
    forwarder_.Subscribe(ide_->GetEvents());

    services_ = std::make_unique<IdeServices>(*ide_, messages_);
    worker_ = std::make_unique<LumbrixRequestWorker>(*services_);
    sink_ = RamuloEventsSink::Create(*worker_);

    if (const com::HRESULT hr = CreateToolWindow(); com::Failed(hr)) return hr;
    if (const com::HRESULT hr = CreateCommands(*ide_, *addIn_); com::Failed(hr)) {
        RemoveCommands(*ide_);
        return hr;
    }
    if (ide::CommandBar *toolbar = ide_->GetCommandBars().Item(kToolbarName)) toolbar->SetVisible(true);
    WriteToPane("Velmora connected!\n");
    return com::S_OK;
}

com::HRESULT Connect::CreateToolWindow() {
    ide::Window *window = nullptr;
    com::IDispatch *control = nullptr;
    const com::Status created =
        ide_->GetWindows().CreateToolWindow(*addIn_, velmora::ramulo::kRamuloVersionIndependentProgId,
                                            kToolWindowCaption, kToolWindowPositionGuid, &window, &control);
    controlObject_ = com::ComPtr<com::IDispatch>::Attach(control);
    if (!created.IsOk()) return created.hr;
    if (!window) return com::E_FAIL;
    toolWindow_ = window;
    if (!controlObject_) return com::S_OK; // a window without a control stays hidden
    toolWindow_->SetVisible(true);
    if (control_.Connect(controlObject_.Get(), *sink_.Get()).IsOk()) forwarder_.SetControl(control_.Ctrl());
    return com::S_OK;
}

com::HRESULT Connect::OnDisconnection(DisconnectMode, void *) {
    if (!ide_) return com::S_OK;
    WriteToPane("Velmora disconnected!\n");
    ReleaseAll();
    return com::S_OK;
}

// Unadvises the sink, ends the IDE subscriptions, hides the toolbar and the tool window and lets
// go of everything.
void Connect::ReleaseAll() {
    control_.Disconnect();
    forwarder_.SetControl(nullptr);
    forwarder_.Unsubscribe();
    if (ide_) {
        if (ide::CommandBar *toolbar = ide_->GetCommandBars().Item(kToolbarName)) toolbar->SetVisible(false);
    }
    // The IDE keeps every window it made; one whose control no longer answers is not shown.
    if (toolWindow_) toolWindow_->Close();
    forwarder_.ClearProjectBeingAdded();
    if (addIn_) addIn_->Disconnect();
    sink_.Reset();
    worker_.reset();
    services_.reset();
    ownWindows_.reset();
    controlObject_.Reset();
    toolWindow_ = nullptr;
    addIn_ = nullptr;
    ide_ = nullptr;
}

com::HRESULT Connect::QueryStatus(std::string_view commandName, ide::StatusTextWanted neededText,
                                  int *status) {
    if (neededText != ide::StatusTextWanted::None || !status) return com::S_OK;
    const std::optional<AddInCommand> command = CommandNamed(commandName);
    if (!command) return com::S_OK;
    const int supportedAndEnabled = ide::kCommandSupported | ide::kCommandEnabled;
    const bool showsOpenWindow = command == AddInCommand::Show && toolWindow_ && toolWindow_->Visible();
    *status = showsOpenWindow ? ide::kCommandLatched : supportedAndEnabled;
    return com::S_OK;
}

com::HRESULT Connect::Exec(std::string_view commandName, ide::ExecuteOption option, bool *handled) {
    if (option != ide::ExecuteOption::DoDefault || !handled) return com::S_OK;
    *handled = false;
    const std::optional<AddInCommand> command = CommandNamed(commandName);
    if (!command) return com::S_OK;
    *handled = true;
    ShellUi *ui = GetWindows();
    switch (*command) {
    case AddInCommand::Show:
        if (toolWindow_) toolWindow_->SetVisible(true);
        break;
    case AddInCommand::CodeLine:
        if (ui && services_) ui->ShowCodeLineCalculator(*services_);
        break;
    case AddInCommand::Setting:
        if (ui) {
            SettingsDialogModel dialog(ProcessSettings::Instance(),
                                       [ui](SettingsDialogModel::MessageKind, const std::string &text) {
                                           ui->ShowError("Velmora Settings", text);
                                       });
            ui->ShowSettingsDialog(dialog);
        }
        break;
    case AddInCommand::Help:
        if (ui) ui->ShowHelp(HelpTopicPath(HelpFilePath(), kHelpIntroduction));
        break;
    case AddInCommand::About:
        if (ui) ui->ShowAboutBox();
        break;
    }
    return com::S_OK;
}

int Connect::QueryStatus(std::string_view fullName, ide::StatusTextWanted wanted) {
    int status = 0;
    QueryStatus(fullName, wanted, &status);
    return status;
}

bool Connect::Exec(std::string_view fullName, ide::ExecuteOption option) {
    bool handled = false;
    Exec(fullName, option, &handled);
    return handled;
}

} // namespace velmora::lumbrix
