// Crash backups of modified documents. While the Studio runs, every open document with unsaved
// changes is written at intervals to a folder of this session (backups/<process id> in the
// Studio's per-user folder): one file per document, its path on the first line, then its text.
// A document that is saved again loses its backup; a clean exit removes the session's folder.
// At start, the folders of sessions whose process no longer runs (a Studio that was killed or
// crashed) are what is offered back.
#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

namespace velmora::ide {
class Document;
class Ide;
} // namespace velmora::ide

namespace velmora::studio {

struct DocumentBackup {
    std::string path;    // the document's file
    std::string text;    // its unsaved text
    std::string session; // the backup folder it came from
};

class DocumentBackups final : public QObject {
  public:
    DocumentBackups(ide::Ide &ide, std::string backupFolder, QObject *parent = nullptr);
    ~DocumentBackups() override;

    void Start(int intervalMs);
    // Writes the backups now (what the timer does); false when one could not be written.
    bool BackUpNow();
    // The backups of sessions that ended without removing theirs, oldest session first.
    std::vector<DocumentBackup> Abandoned() const;
    // Removes the abandoned sessions' backups (after they were taken back or declined).
    void DiscardAbandoned() const;
    // A clean end: this session's backups go.
    void EndSession();
    std::string SessionFolder() const;

  private:
    std::string FileFor(const ide::Document &document) const;

    ide::Ide &ide_;
    std::string folder_;
    QTimer timer_;
    std::map<std::string, int> written_; // backup file -> the buffer's revision written
};

} // namespace velmora::studio
