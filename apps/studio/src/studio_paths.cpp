/*
 * Works out the folders the Studio runs from: Current takes them from the user's environment and
 * the running executable, and the other methods derive paths relative to the executable's folder.
 */
#include "studio/studio_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "vbase/user_folder.h"

namespace velmora::studio {

StudioPaths StudioPaths::Current() {
    StudioPaths paths;
    paths.userFolder = vbase::UserFolder();
    // applicationDirPath needs the QCoreApplication object to exist, so Current has to be called
    // after it is made.
    paths.programFolder = QCoreApplication::applicationDirPath().toStdString();
    return paths;
}

std::string StudioPaths::LibraryFolder() const {
    return QDir(QString::fromStdString(programFolder) + "/../lib").absolutePath().toStdString();
}

std::string StudioPaths::HelpFolder() const {
    const QString program = QString::fromStdString(programFolder);
    for (const QString &candidate : {program + "/../help", program + "/../share/velmora/help"}) {
        // Lumbrix.chm has to be a directory here; a plain file of that name does not count.
        if (QFileInfo(candidate + "/Lumbrix.chm").isDir())
            return QDir(candidate).absolutePath().toStdString();
    }
    return {};
}

} // namespace velmora::studio
