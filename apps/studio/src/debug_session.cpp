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
            [this](int exitCode, QProcess::ExitStatus status) { finished(exitCode, status); });
    connect(&process_, &QProcess::readyReadStandardOutput, this,
            [this] { forward(QProcess::StandardOutput); });
    connect(&process_, &QProcess::readyReadStandardError, this, [this] { forward(QProcess::StandardError); });
}

DebugSession::~DebugSession() {
    if (running()) {
        process_.disconnect(this);
        process_.kill();
        process_.waitForFinished(5000);
    }
}

ide::Project *DebugSession::programProject() const {
    ide::Solution &solution = ide_.solution();
    for (const std::string &startup : solution.solutionBuild().startupProjects()) {
        for (const auto &project : solution.projects()) {
            if (project->uniqueName() == startup && !project->programPath().empty()) return project.get();
        }
    }
    for (const auto &project : solution.projects()) {
        if (!project->programPath().empty()) return project.get();
    }
    return nullptr;
}

bool DebugSession::start(std::string *error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (running()) return fail("The program is running already.");
    ide::Project *project = programProject();
    if (!project) {
        return fail("No project names a program to run: add a line \"program PATH\" to the project file.");
    }
    const QString program = QString::fromStdString(project->programPath());
    if (!QFileInfo(program).isExecutable()) {
        return fail("The program " + program.toStdString() + " of " + project->name() + " cannot be run.");
    }
    process_.setProgram(program);
    process_.setArguments(QString::fromStdString(project->arguments()).split(' ', Qt::SkipEmptyParts));
    process_.setWorkingDirectory(QFileInfo(QString::fromStdString(project->fullName())).absolutePath());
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
    if (ide_.activeSolutionProjects().empty()) ide_.selectProjects({project});
    pane_.outputString("Started " + program.toStdString() + " (process " +
                       std::to_string(process_.processId()) + ")\n");
    ide_.debugger().go();
    if (onModeChanged) onModeChanged();
    return true;
}

void DebugSession::stop() {
    if (!running()) {
        if (ide_.debugger().currentMode() != ide::DebugMode::Design) ide_.debugger().stop();
        if (onModeChanged) onModeChanged();
        return;
    }
    stopping_ = true;
    process_.kill();
    process_.waitForFinished(5000);
}

void DebugSession::forward(QProcess::ProcessChannel channel) {
    process_.setReadChannel(channel);
    const QByteArray bytes = process_.readAll();
    if (!bytes.isEmpty()) pane_.outputString(bytes.toStdString());
}

void DebugSession::finished(int exitCode, QProcess::ExitStatus status) {
    forward(QProcess::StandardOutput);
    forward(QProcess::StandardError);
    if (stopping_) {
        pane_.outputString("The program '" + programName_ + "' was stopped.\n");
    } else if (status == QProcess::CrashExit) {
        pane_.outputString("The program '" + programName_ + "' ended abnormally.\n");
    } else {
        pane_.outputString("The program '" + programName_ + "' has exited with code " +
                           std::to_string(exitCode) + ".\n");
    }
    stopping_ = false;
    if (ide_.debugger().currentMode() != ide::DebugMode::Design) ide_.debugger().stop();
    if (onModeChanged) onModeChanged();
}

} // namespace velmora::studio
