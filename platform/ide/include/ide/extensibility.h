// The interface through which the IDE drives an add-in's life: it creates the add-in's class by
// ProgID through the class registry, asks it for this interface, and calls OnConnection with
// itself and the add-in's entry in its add-in list; OnDisconnection before it lets the add-in go.
// An add-in implements it; hosts reach add-ins through it only (see addin_loader.h).
// The add-in's commands reach it through the IDE's command target interface
// (ide::CommandTarget), which the add-in hands to its entry while it is connected.
#pragma once

#include "com/unknown.h"

namespace velmora::ide {

class AddIn;
class Ide;

enum class ConnectMode { AfterStartup = 0, Startup = 1, External = 2, CommandLine = 3 };
enum class DisconnectMode { HostShutdown = 0, UserClosed = 1 };

class IDTExtensibility2 : public com::IUnknown {
  public:
    static constexpr com::IID kIid{
        0x7A3C51E2, 0x4B1D, 0x4F0A, {0x8E, 0x61, 0x2C, 0x9B, 0x5D, 0x14, 0xA7, 0x01}};

    // `custom` is the host's own argument, passed on unread.
    virtual com::HRESULT OnConnection(Ide *application, ConnectMode mode, AddIn *addInInst, void *custom) = 0;
    virtual com::HRESULT OnDisconnection(DisconnectMode mode, void *custom) = 0;
    virtual com::HRESULT OnAddInsUpdate(void *custom) = 0;
    virtual com::HRESULT OnStartupComplete(void *custom) = 0;
    virtual com::HRESULT OnBeginShutdown(void *custom) = 0;

  protected:
    ~IDTExtensibility2() = default;
};

} // namespace velmora::ide
