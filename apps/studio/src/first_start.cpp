// The first start: a per-user folder without "addins.reg" runs lumbrix-register from beside the
// Studio. Only a missing file triggers it, so a user who took the add-in out keeps it out.
#include "studio/first_start.h"

#include <QFileInfo>
#include <QProcess>

namespace velmora::studio {

// A result with registered false and an empty message means that nothing was tried: there is no
// user folder, or addins.reg exists already.
FirstStartResult RegisterProductAddInOnFirstStart(const StudioPaths &paths) {
    FirstStartResult result;
    if (paths.userFolder.empty()) return result;
    if (QFileInfo::exists(QString::fromStdString(paths.userFolder + "/addins.reg"))) return result;
    const QString tool = QString::fromStdString(paths.RegisterTool());
    const QString library = QString::fromStdString(paths.LibraryFolder() + "/libLumbrix.so");
    if (!QFileInfo(tool).isExecutable() || !QFileInfo::exists(library)) {
        result.message = "Velmora is not installed beside the Studio: " + tool.toStdString() + " or " +
                         library.toStdString() + " is missing.";
        return result;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool inherits the Studio's environment with this one value replaced, so that both use
    // the same user folder.
    environment.insert("VELMORA_HOME", QString::fromStdString(paths.userFolder));
    process.setProcessEnvironment(environment);
    // Error output is merged in, so the readAll below also catches a reason the tool prints there.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, {library, QString::fromStdString(paths.HelpFolder())});
    // Blocks the caller for up to 30 s. False also covers a tool that did not start; one still
    // running is killed when process goes out of scope.
    const bool finished = process.waitForFinished(30000);
    const std::string output = process.readAll().trimmed().toStdString();
    // exitCode has a meaning only after a normal exit, so a crash is ruled out first.
    result.registered = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.message = result.registered ? "First start: " + output
                                       : "The add-in could not be registered: " +
                                             (output.empty() ? process.errorString().toStdString() : output);
    return result;
}

} // namespace velmora::studio
