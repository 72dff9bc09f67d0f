// The add-in's class "Connect": its connection to the IDE and its commands.
//
// On connection it subscribes to the IDE's events, creates the tool window "Velmora" with the
// tree control inside, connects its event sink to the control, puts its five commands on its
// toolbar and greets in its output pane. On disconnection it undoes all of that but the
// commands, which stay registered in the IDE.
#pragma once

#include <memory>
#include <string_view>

#include "com/unknown.h"
#include "ide/commands.h"
#include "ide/extensibility.h"
#include "lumbrix/protocol/control_connection.h"
#include "lumbrix/protocol/ramulo_events_sink.h"
#include "lumbrix/services/user_messages.h"
#include "lumbrix/shell/ide_event_forwarder.h"

namespace velmora::ide {
class Window;
}

namespace velmora::lumbrix {

using ide::ConnectMode;
using ide::DisconnectMode;
using ide::IDTExtensibility2;

class IdeServices;
class LumbrixRequestWorker;
class ShellUi;

class Connect final : public IDTExtensibility2, public ide::CommandTarget {
  public:
    // A new add-in object with one reference.
    static com::ComPtr<Connect> Create();

    com::HRESULT QueryInterface(const com::IID &iid, void **object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    com::HRESULT OnConnection(ide::Ide *application, ConnectMode mode, ide::AddIn *addInInst,
                              void *custom) override;
    com::HRESULT OnDisconnection(DisconnectMode mode, void *custom) override;
    com::HRESULT OnAddInsUpdate(void *) override { return com::S_OK; }
    com::HRESULT OnStartupComplete(void *) override { return com::S_OK; }
    com::HRESULT OnBeginShutdown(void *) override { return com::S_OK; }

    // The add-in's command interface. QueryStatus sets *status only when no text is wanted;
    // Exec runs a command only for the default execute option and then sets *handled.
    com::HRESULT QueryStatus(std::string_view commandName, ide::StatusTextWanted neededText, int *status);
    com::HRESULT Exec(std::string_view commandName, ide::ExecuteOption option, bool *handled);

    // ide::CommandTarget, as the IDE calls it.
    int QueryStatus(std::string_view fullName, ide::StatusTextWanted wanted) override;
    bool Exec(std::string_view fullName, ide::ExecuteOption option) override;

    bool Connected() const { return ide_ != nullptr; }
    ide::Window *ToolWindow() const { return toolWindow_; }
    bool ControlConnected() const { return control_.Connected(); }
    const IdeEventForwarder &EventForwarder() const { return forwarder_; }

  private:
    Connect();
    ~Connect();

    // The requests' message boxes: the add-in's windows, or a pane line while it has none.
    class Messages final : public UserMessages {
      public:
        explicit Messages(Connect &connect) : connect_(connect) {}
        void ShowError(std::string_view caption, std::string_view text) override;

      private:
        Connect &connect_;
    };

    // The windows the commands open: the host's (LumbrixSetShellUi), else the add-in's own on
    // the desktop while a Qt widgets application runs, else none.
    ShellUi *GetWindows();

    com::HRESULT CreateToolWindow();
    void ReleaseAll();
    void WriteToPane(std::string_view text);

    com::RefCount refs_;
    ide::Ide *ide_ = nullptr;
    ide::AddIn *addIn_ = nullptr;
    ide::Window *toolWindow_ = nullptr;
    com::ComPtr<com::IDispatch> controlObject_;
    std::unique_ptr<IdeServices> services_;
    std::unique_ptr<ShellUi> ownWindows_; // made on first use, gone with the connection
    Messages messages_{*this};
    std::unique_ptr<LumbrixRequestWorker> worker_;
    com::ComPtr<RamuloEventsSink> sink_;
    ControlConnection control_;
    IdeEventForwarder forwarder_;
};

} // namespace velmora::lumbrix
