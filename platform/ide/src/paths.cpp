#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace velmora::ide {

QString nameText(std::string_view utf8) {
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string absolutePath(std::string_view path) {
    return QDir::cleanPath(QFileInfo(nameText(path)).absoluteFilePath()).toStdString();
}

std::string absolutePath(std::string_view path, std::string_view baseFolder) {
    const QString relative = nameText(path);
    const QDir base(nameText(baseFolder));
    return QDir::cleanPath(base.absoluteFilePath(relative)).toStdString();
}

std::string folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

std::string fileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string relativePath(std::string_view target, std::string_view folder) {
    const QDir base(nameText(folder));
    return base.relativeFilePath(nameText(target)).toStdString();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return toLower(a) == toLower(b);
}

std::string toLower(std::string_view text) {
    return nameText(text).toLower().toStdString();
}

} // namespace velmora::ide
