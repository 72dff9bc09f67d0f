// The solution fixture of the services' tests, with the stand-in control registered under the
// control's ProgID in a class registry of the test's own, and the add-in ready to connect.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/class_registry.h"
#include "ide/ide.h"
#include "lumbrix/shell/connect.h"
#include "lumbrix/shell/shell_ui.h"
#include "solution_fixture.h"
#include "test_control.h"

namespace velmora::lumbrix::testing {

// Every window the add-in's commands opened, and every message box.
class RecordedUi : public ShellUi {
  public:
    void ShowError(std::string_view caption, std::string_view text) override {
        shown.push_back("error " + std::string(caption) + ": " + std::string(text));
    }
    void ShowCodeLineCalculator(IdeServices &) override { shown.push_back("code line calculator"); }
    void ShowSettingsDialog(SettingsDialogModel &dialog) override {
        shown.push_back("settings " + dialog.LevelText());
        if (onSettings) onSettings(dialog);
    }
    void ShowAboutBox() override { shown.push_back("about"); }
    void ShowHelp(std::string_view page) override { shown.push_back("help " + std::string(page)); }

    std::vector<std::string> shown;
    std::function<void(SettingsDialogModel &)> onSettings;
};

class ShellFixture : public IdeSolutionFixture {
  protected:
    ShellFixture() {
        registry.Register(VELMORA_TEST_CONTROL_SERVER);
        ide.GetWindows().SetClassRegistry(registry);
        SetShellUi(&ui);
    }
    ~ShellFixture() override {
        if (addIn) connect->OnDisconnection(DisconnectMode::HostShutdown, nullptr);
        SetShellUi(nullptr);
    }

    com::HRESULT ConnectAddIn() {
        addIn = &ide.GetAddIns().Add("Lumbrix.Connect");
        return connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr);
    }

    // The stand-in control in the add-in's tool window.
    ITestControl &Control() {
        ide::Window *window = connect->ToolWindow();
        EXPECT_NE(window, nullptr);
        com::ComPtr<ITestControl> test;
        if (window && window->Object()) window->Object()->QueryInterface(ITestControl::kIid, test.PutVoid());
        EXPECT_TRUE(test);
        return *test.Get(); // the window holds the control
    }
    std::vector<std::string> &Notifications() { return Control().Notifications(); }

    std::string PaneText() {
        ide::OutputWindowPanes &panes = ide.GetWindows().Output().GetOutputWindow()->GetOutputWindowPanes();
        for (int i = 1; i <= panes.Count(); ++i) {
            if (panes.Item(i)->Name() == "Velmora") return panes.Item(i)->Text();
        }
        return "(no pane)";
    }

    com::ClassRegistry registry{folder.filePath("classes.reg").toStdString()};
    RecordedUi ui;
    com::ComPtr<Connect> connect = Connect::Create();
    ide::AddIn *addIn = nullptr;
};

} // namespace velmora::lumbrix::testing
