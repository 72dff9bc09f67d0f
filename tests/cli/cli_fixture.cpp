/*
 * Installs the build tree once for a suite and runs the installed program in child processes for
 * its tests. Velmora gives the program a null input, VelmoraOnTerminal gives it a pseudo-terminal
 * with typed text, and both return an Outcome. They hand over the test's own home and work folders
 * through the environment and the working directory, so a sequence of commands shares its state
 * only through files. Snapshot, ReadFile and Golden then read files back for comparison.
 */
#include "cli_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace velmora::cli::testing {
namespace {

// Filled by SetUpTestSuite and deleted with the installed files by TearDownTestSuite, so Installed
// may be called only between the two.
std::unique_ptr<QTemporaryDir> g_prefix;

std::string ReadAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

} // namespace

FolderSnapshot Snapshot(const std::string &folder) {
    FolderSnapshot files;
    QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The key is relative to the folder, so a file FOLDER/a/b.txt is stored as "a/b.txt". Only
        // files are listed; an empty subfolder has no entry.
        files[QDir(QString::fromStdString(folder)).relativeFilePath(path).toStdString()] = ReadAll(path);
    }
    return files;
}

std::string Golden(const std::string &name) {
    return ReadAll(QString::fromStdString(std::string(VELMORA_GOLDEN) + "/" + name));
}

void CliTest::SetUpTestSuite() {
    g_prefix = std::make_unique<QTemporaryDir>();
    QProcess install;
    install.start(VELMORA_CMAKE, {"--install", VELMORA_BUILD_TREE, "--prefix", g_prefix->path()});
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
}

void CliTest::TearDownTestSuite() {
    g_prefix.reset();
}

std::string CliTest::Installed(const std::string &relative) {
    return g_prefix->path().toStdString() + "/" + relative;
}

Outcome CliTest::Velmora(const std::vector<std::string> &arguments, const std::string &folder) {
    QProcess process;
    QStringList words;
    for (const std::string &word : arguments)
        words << QString::fromStdString(word);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_HOME", home_.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.empty() ? Work() : folder));
    // A command that asks a question meets the end of its input at once instead of waiting for an
    // answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(Installed("bin/velmora")), words);
    Outcome run;
    if (!process.waitForFinished(120000)) {
        // After the kill a second wait collects the process, so that its exit status can be read;
        // a killed process counts as a crash and gives -1.
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "velmora did not end";
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::optional<Outcome> CliTest::VelmoraOnTerminal(const std::vector<std::string> &arguments,
                                                  const std::string &typed) {
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty()) return std::nullopt;
    // script hands this text to a shell, hence the quotes around each word. An argument must
    // therefore hold no single quote itself.
    QString command = QString::fromStdString("'" + Installed("bin/velmora") + "'");
    for (const std::string &word : arguments)
        command += " '" + QString::fromStdString(word) + "'";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELMORA_HOME", home_.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(Work()));
    // With -e script exits with the status of the command, which is what the outcome reports; the
    // typescript itself goes to /dev/null.
    process.start(script, {"-qec", command, "/dev/null"});
    process.waitForStarted();
    process.write(typed.data(), static_cast<qint64>(typed.size()));
    // Qt closes the channel only after the bytes still pending are written, so the typed text is
    // not cut off.
    process.closeWriteChannel();
    Outcome run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "velmora did not end";
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString(); // the terminal: both outputs
    return run;
}

void CliTest::ExpectDone(const std::vector<std::string> &arguments) {
    const Outcome run = Velmora(arguments);
    std::string command;
    for (const std::string &word : arguments)
        command += " " + word;
    // An expectation and not an assertion: the caller goes on after a failed command, and the
    // message names that command.
    EXPECT_EQ(run.status, 0) << "velmora" << command << "\n" << run.err;
}

std::string CliTest::Work(const std::string &name) const {
    return name.empty() ? work_.path().toStdString() : work_.path().toStdString() + "/" + name;
}

void CliTest::WriteFile(const std::string &name, const std::string &bytes) const {
    QFile file(QString::fromStdString(Work(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string CliTest::ReadFile(const std::string &path) const {
    return ReadAll(QString::fromStdString(path));
}

} // namespace velmora::cli::testing
