// A fresh IDE with a solution "demo" in a temporary folder, and helpers that add projects and
// files to it the way a user does. The shell's tests build on it too.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "ide/ide.h"
#include "lumbrix/services/ide_services.h"

namespace velmora::lumbrix::testing {

// Every message box the services show, in order.
class RecordedMessages : public UserMessages {
  public:
    struct Box {
        std::string caption;
        std::string text;
    };
    void ShowError(std::string_view caption, std::string_view text) override {
        boxes.push_back({std::string(caption), std::string(text)});
    }
    std::vector<Box> boxes;
};

class IdeSolutionFixture : public ::testing::Test {
  protected:
    IdeSolutionFixture() { ide.GetSolution().Create(Path("demo.vmsln")); }

    std::string Path(const std::string &name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }

    // Writes a file (making its folders) and gives its full path.
    std::string WriteFile(const std::string &name, const std::string &text = "") const {
        const std::string full = Path(name);
        QDir().mkpath(QFileInfo(QString::fromStdString(full)).absolutePath());
        QFile file(QString::fromStdString(full));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return full;
    }

    std::string ReadFile(const std::string &full) const {
        QFile file(QString::fromStdString(full));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << full;
        return file.readAll().toStdString();
    }

    // A project "<name>/<name>.vmproj" of the solution.
    ide::Project &AddProject(const std::string &name) {
        QDir().mkpath(QString::fromStdString(Path(name)));
        return ide.GetSolution().AddNewProject(name, Path(name + "/" + name + ".vmproj"));
    }

    QTemporaryDir folder;
    ide::Ide ide;
};

// The IDE services on that solution, with their message boxes recorded.
class SolutionFixture : public IdeSolutionFixture {
  protected:
    RecordedMessages messages;
    IdeServices services{ide, messages};
};

} // namespace velmora::lumbrix::testing
