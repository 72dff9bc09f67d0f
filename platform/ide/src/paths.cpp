/*
 * Converts UTF-8 names and paths to QString for Qt's path functions and turns the results back
 * into UTF-8. AbsolutePath, RelativePath and ToLower decode through NameText, while FolderOf and
 * FileNameOf only cut the bytes at the last slash. No state is kept between calls.
 */
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace velmora::ide {

QString NameText(std::string_view utf8) {
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string AbsolutePath(std::string_view path) {
    // A relative path is taken from the process's current directory here.
    return QDir::cleanPath(QFileInfo(NameText(path)).absoluteFilePath()).toStdString();
}

std::string AbsolutePath(std::string_view path, std::string_view baseFolder) {
    const QString relative = NameText(path);
    const QDir base(NameText(baseFolder));
    // An absolute path ignores the base; "../lib/b.c" with the base "/p/app" gives "/p/lib/b.c".
    return QDir::cleanPath(base.absoluteFilePath(relative)).toStdString();
}

std::string FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string RelativePath(std::string_view target, std::string_view folder) {
    const QDir base(NameText(folder));
    return base.relativeFilePath(NameText(target)).toStdString();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Lowering works on Unicode text, not on bytes, so "Ä" equals "ä".
    return ToLower(a) == ToLower(b);
}

std::string ToLower(std::string_view text) {
    return NameText(text).toLower().toStdString();
}

} // namespace velmora::ide
