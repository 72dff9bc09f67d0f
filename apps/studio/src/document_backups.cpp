// Crash backups. Every 60 s each unsaved document whose buffer changed since its last backup is
// written (safely) to studio/backups/<pid>/<hash>.backup (path line, then the text); saved
// documents lose theirs, a clean exit removes the folder. At start, folders of processes that no
// longer run are offered in one question; taken back, a backup's text replaces the opened file's
// (unsaved, undoable); either way those folders go.
#include "studio/document_backups.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <signal.h>
#include <unistd.h>

#include "ide/ide.h"
#include "velmora/files/file_access.h"

namespace velmora::studio {
namespace {

constexpr qint64 kLargestBackup = 64 * 1024 * 1024;

bool ProcessRuns(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

DocumentBackups::DocumentBackups(ide::Ide &ide, std::string backupFolder, QObject *parent)
    : QObject(parent), ide_(ide), folder_(std::move(backupFolder)) {
    connect(&timer_, &QTimer::timeout, this, [this] { BackUpNow(); });
}

DocumentBackups::~DocumentBackups() = default;

std::string DocumentBackups::SessionFolder() const {
    return folder_ + "/" + std::to_string(::getpid());
}

void DocumentBackups::Start(int intervalMs) {
    timer_.start(intervalMs);
}

std::string DocumentBackups::FileFor(const ide::Document &document) const {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(document.FullName()), QCryptographicHash::Sha1)
            .toHex();
    return SessionFolder() + "/" + digest.left(20).toStdString() + ".backup";
}

bool DocumentBackups::BackUpNow() {
    bool allWritten = true;
    ide::Documents &documents = ide_.GetDocuments();
    std::map<std::string, int> keep;
    for (int i = 1; i <= documents.Count(); ++i) {
        ide::Document &document = *documents.Item(i);
        if (document.Saved()) continue;
        const std::string file = FileFor(document);
        const int revision = document.TextDocument().revision();
        keep[file] = revision;
        if (const auto found = written_.find(file); found != written_.end() && found->second == revision)
            continue;
        if (!QDir().mkpath(QString::fromStdString(SessionFolder()))) {
            allWritten = false;
            continue;
        }
        const std::string bytes = document.FullName() + "\n" + document.Text();
        if (!files::ReplaceFileSafely(file, bytes)) {
            allWritten = false;
            keep.erase(file);
        }
    }
    // Documents saved, closed or reverted since the last round need no backup any more.
    for (const auto &[file, revision] : written_) {
        if (!keep.count(file)) QFile::remove(QString::fromStdString(file));
    }
    written_ = std::move(keep);
    return allWritten;
}

std::vector<DocumentBackup> DocumentBackups::Abandoned() const {
    std::vector<DocumentBackup> found;
    const QDir root(QString::fromStdString(folder_));
    const QString own = QString::number(::getpid());
    QFileInfoList sessions =
        root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    for (const QFileInfo &session : sessions) {
        bool numeric = false;
        const long pid = session.fileName().toLong(&numeric);
        if (!numeric || session.fileName() == own || ProcessRuns(pid)) continue;
        for (const QFileInfo &file :
             QDir(session.filePath()).entryInfoList({"*.backup"}, QDir::Files, QDir::Name)) {
            std::string error;
            const std::optional<std::string> bytes =
                files::ReadRegularFile(file.filePath().toStdString(), &error, kLargestBackup);
            if (!bytes) continue;
            const std::size_t lineEnd = bytes->find('\n');
            if (lineEnd == std::string::npos || lineEnd == 0) continue;
            found.push_back(
                {bytes->substr(0, lineEnd), bytes->substr(lineEnd + 1), session.filePath().toStdString()});
        }
    }
    return found;
}

void DocumentBackups::DiscardAbandoned() const {
    for (const DocumentBackup &backup : Abandoned())
        QDir(QString::fromStdString(backup.session)).removeRecursively();
    // Sessions that left an empty folder behind.
    const QDir root(QString::fromStdString(folder_));
    for (const QFileInfo &session : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const long pid = session.fileName().toLong(&numeric);
        if (numeric && pid != ::getpid() && !ProcessRuns(pid) && QDir(session.filePath()).isEmpty())
            QDir(root).rmdir(session.fileName());
    }
}

void DocumentBackups::EndSession() {
    timer_.stop();
    QDir(QString::fromStdString(SessionFolder())).removeRecursively();
    written_.clear();
}

} // namespace velmora::studio
