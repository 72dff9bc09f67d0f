// Debug > Start and Stop. Start runs the start-up project's program (else the first project's that
// names one) with the Studio's environment, so the program inherits "qor_vcdev_info_var" and
// VELMORA_HOME, in the project's folder; its output goes to the "Debug" pane; its end, or Stop
// (which kills it), returns the debugger to design mode. Nothing is built. The active project (the
// add-in's tracking and requests ask for it) is the project of the item chosen in the explorer;
// Start chooses the program's project when none is.
#include "studio/debug_session.h"

#include <QFileInfo>

#include "ide/ide.h"

namespace velmora::studio {

DebugSession::DebugSession(ide::Ide &ide, ide::OutputWindowPane &pane, QObject *parent)
    : QObject(parent), ide_(ide), pane_(pane) {
    connect(&process_, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { Finished(exitCode, status); });
    connect(&process_, &QProcess::readyReadStandardOutput, this,
            [this] { Forward(QProcess::StandardOutput); });
    connect(&process_, &QProcess::readyReadStandardError, this, [this] { Forward(QProcess::StandardError); });
}

DebugSession::~DebugSession() {
    if (Running()) {
        process_.disconnect(this);
        process_.kill();
        process_.waitForFinished(5000);
    }
}

ide::Project *DebugSession::ProgramProject() const {
    ide::Solution &solution = ide_.GetSolution();
    for (const std::string &startup : solution.GetSolutionBuild().StartupProjects()) {
        for (const auto &project : solution.GetProjects()) {
            if (project->UniqueName() == startup && !project->ProgramPath().empty()) return project.get();
        }
    }
    for (const auto &project : solution.GetProjects()) {
        if (!project->ProgramPath().empty()) return project.get();
    }
    return nullptr;
}

bool DebugSession::Start(std::string *error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (Running()) return fail("The program is running already.");
    ide::Project *project = ProgramProject();
    if (!project) {
        return fail("No project names a program to run: add a line \"program PATH\" to the project file.");
    }
    const QString program = QString::fromStdString(project->ProgramPath());
    if (!QFileInfo(program).isExecutable()) {
        return fail("The program " + program.toStdString() + " of " + project->Name() + " cannot be run.");
    }
    process_.setProgram(program);
    process_.setArguments(QString::fromStdString(project->Arguments()).split(' ', Qt::SkipEmptyParts));
    process_.setWorkingDirectory(QFileInfo(QString::fromStdString(project->FullName())).absolutePath());
    process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    stopping_ = false;
    process_.start();
    if (!process_.waitForStarted(10000)) {
        return fail("The program " + program.toStdString() +
                    " could not be started: " + process_.errorString().toStdString());
    }
    programName_ = QFileInfo(program).fileName().toStdString();
    // The tree follows the states of the active project's applications: without a project the
    // user chose, that is the project whose program runs.
    if (ide_.ActiveSolutionProjects().empty()) ide_.SelectProjects({project});
    pane_.OutputString("Started " + program.toStdString() + " (process " +
                       std::to_string(process_.processId()) + ")\n");
    ide_.GetDebugger().Go();
    if (onModeChanged) onModeChanged();
    return true;
}

void DebugSession::Stop() {
    if (!Running()) {
        if (ide_.GetDebugger().CurrentMode() != ide::DebugMode::Design) ide_.GetDebugger().Stop();
        if (onModeChanged) onModeChanged();
        return;
    }
    stopping_ = true;
    process_.kill();
    process_.waitForFinished(5000);
}

void DebugSession::Forward(QProcess::ProcessChannel channel) {
    process_.setReadChannel(channel);
    const QByteArray bytes = process_.readAll();
    if (!bytes.isEmpty()) pane_.OutputString(bytes.toStdString());
}

void DebugSession::Finished(int exitCode, QProcess::ExitStatus status) {
    Forward(QProcess::StandardOutput);
    Forward(QProcess::StandardError);
    if (stopping_) {
        pane_.OutputString("The program '" + programName_ + "' was stopped.\n");
    } else if (status == QProcess::CrashExit) {
        pane_.OutputString("The program '" + programName_ + "' ended abnormally.\n");
    } else {
        pane_.OutputString("The program '" + programName_ + "' has exited with code " +
                           std::to_string(exitCode) + ".\n");
    }
    stopping_ = false;
    if (ide_.GetDebugger().CurrentMode() != ide::DebugMode::Design) ide_.GetDebugger().Stop();
    if (onModeChanged) onModeChanged();
}

} // namespace velmora::studio
