/*
 * Keeps the recent solutions and the window layout in one INI file. Each access opens its own
 * QSettings on that file, so no settings object is held between calls, and writes reach the file
 * when the local object is destroyed.
 */
#include "studio/studio_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace velmora::studio {
namespace {

// QSettings cannot be copied; returning the temporary directly builds it in the caller's place.
QSettings Open(const std::string &file) {
    return QSettings(QString::fromStdString(file), QSettings::IniFormat);
}

} // namespace

std::vector<std::string> StudioSettings::RecentSolutions() const {
    std::vector<std::string> recent;
    for (const QString &path : Open(file_).value("recent/solutions").toStringList()) {
        // Missing files are skipped in the result but stay in the INI file, so a solution on an
        // unmounted drive can come back.
        if (QFileInfo(path).isFile()) recent.push_back(path.toStdString());
    }
    return recent;
}

void StudioSettings::AddRecentSolution(const std::string &path) {
    QSettings settings = Open(file_);
    QStringList recent = settings.value("recent/solutions").toStringList();
    const QString added = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    // Moves a known path to the front instead of listing it twice: adding C to A, B, C gives C, A,
    // B.
    recent.removeAll(added);
    recent.prepend(added);
    while (recent.size() > kRecentCount)
        recent.removeLast();
    settings.setValue("recent/solutions", recent);
}

std::string StudioSettings::LastSolution() const {
    const std::vector<std::string> recent = RecentSolutions();
    return recent.empty() ? std::string() : recent.front();
}

QByteArray StudioSettings::Geometry() const {
    return Open(file_).value("layout/geometry").toByteArray();
}

QByteArray StudioSettings::WindowState() const {
    return Open(file_).value("layout/state").toByteArray();
}

void StudioSettings::SaveLayout(const QByteArray &geometry, const QByteArray &state) {
    QSettings settings = Open(file_);
    settings.setValue("layout/geometry", geometry);
    settings.setValue("layout/state", state);
}

} // namespace velmora::studio
