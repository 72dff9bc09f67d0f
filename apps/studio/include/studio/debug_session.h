// Debug > Start and Stop. Start builds nothing: it runs the program the start-up project names
// in its project file (else the first project's that names one), with the Studio's own
// environment (so the program finds the tree window through "qor_vcdev_info_var" and the
// per-user folder through VELMORA_HOME), in the project's folder, and puts the debugger in run
// mode. Stop ends the program and returns the debugger to design mode; so does the program's own
// end. What the program writes goes to the Output window's "Debug" pane.
#pragma once

#include <QObject>
#include <QProcess>
#include <functional>
#include <string>

namespace velmora::ide {
class Ide;
class OutputWindowPane;
class Project;
} // namespace velmora::ide

namespace velmora::studio {

class DebugSession final : public QObject {
  public:
    DebugSession(ide::Ide &ide, ide::OutputWindowPane &pane, QObject *parent = nullptr);
    ~DebugSession() override;

    // The project whose program Start runs; nothing when no project names one.
    ide::Project *ProgramProject() const;
    // False, with the reason in *error, when there is nothing to run or it cannot be started.
    bool Start(std::string *error = nullptr);
    void Stop();
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    qint64 ProcessId() const { return process_.processId(); }

    std::function<void()> onModeChanged;

  private:
    void Finished(int exitCode, QProcess::ExitStatus status);
    void Forward(QProcess::ProcessChannel channel);

    ide::Ide &ide_;
    ide::OutputWindowPane &pane_;
    QProcess process_;
    std::string programName_;
    bool stopping_ = false;
};

} // namespace velmora::studio
