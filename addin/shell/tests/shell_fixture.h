// A fresh IDE with a solution in a temporary folder, the stand-in control registered under the
// control's ProgID in a class registry of the test's own, and the add-in connected to both.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "com/class_registry.h"
#include "connect.h"
#include "ide/ide.h"
#include "shell_ui.h"
#include "test_control.h"

namespace velmora::lumbrix::testing {

// Every window the add-in's commands opened, and every message box.
class RecordedUi : public ShellUi {
public:
    void showError(std::string_view caption, std::string_view text) override {
        shown.push_back("error " + std::string(caption) + ": " + std::string(text));
    }
    void showCodeLineCalculator(IdeServices &) override { shown.push_back("code line calculator"); }
    void showSettingsDialog(SettingsDialogModel &dialog) override {
        shown.push_back("settings " + dialog.levelText());
        if (onSettings) onSettings(dialog);
    }
    void showAboutBox() override { shown.push_back("about"); }
    void showHelp(std::string_view page) override { shown.push_back("help " + std::string(page)); }

    std::vector<std::string> shown;
    std::function<void(SettingsDialogModel &)> onSettings;
};

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        registry.Register(VELMORA_TEST_CONTROL_SERVER);
        ide.windows().setClassRegistry(registry);
        ide.solution().create(path("demo.vmsln"));
        setShellUi(&ui);
    }
    ~ShellFixture() override {
        if (addIn) connect->OnDisconnection(DisconnectMode::HostShutdown, nullptr);
        setShellUi(nullptr);
    }

    std::string path(const std::string &name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    std::string writeFile(const std::string &name, const std::string &text = "") const {
        const std::string full = path(name);
        QDir().mkpath(QFileInfo(QString::fromStdString(full)).absolutePath());
        QFile file(QString::fromStdString(full));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return full;
    }

    ide::Project &addProject(const std::string &name) {
        QDir().mkpath(QString::fromStdString(path(name)));
        return ide.solution().addNewProject(name, path(name + "/" + name + ".vmproj"));
    }

    com::HRESULT connectAddIn() {
        addIn = &ide.addIns().add("Lumbrix.Connect");
        return connect->OnConnection(&ide, ConnectMode::Startup, addIn, nullptr);
    }

    // The stand-in control in the tool window.
    ITestControl &control() {
        ide::Window *window = ide.windows().item("Velmora");
        EXPECT_NE(window, nullptr);
        com::ComPtr<ITestControl> test;
        if (window && window->object()) window->object()->QueryInterface(ITestControl::kIid, test.PutVoid());
        EXPECT_TRUE(test);
        return *test.Get();  // the window holds the control
    }
    std::vector<std::string> &notifications() { return control().notifications(); }

    std::string paneText() {
        ide::OutputWindowPanes &panes = ide.windows().output().outputWindow()->outputWindowPanes();
        for (int i = 1; i <= panes.count(); ++i) {
            if (panes.item(i)->name() == "Velmora") return panes.item(i)->text();
        }
        return "(no pane)";
    }

    QTemporaryDir folder;
    com::ClassRegistry registry{folder.filePath("classes.reg").toStdString()};
    ide::Ide ide;
    RecordedUi ui;
    com::ComPtr<Connect> connect = Connect::Create();
    ide::AddIn *addIn = nullptr;
};

}  // namespace velmora::lumbrix::testing
