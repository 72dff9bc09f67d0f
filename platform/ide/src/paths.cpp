#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace velmora::ide {

std::string absolutePath(std::string_view path) {
  return QDir::cleanPath(QFileInfo(QString::fromUtf8(path.data(), path.size())).absoluteFilePath())
      .toStdString();
}

std::string absolutePath(std::string_view path, std::string_view baseFolder) {
  const QString relative = QString::fromUtf8(path.data(), path.size());
  const QDir base(QString::fromUtf8(baseFolder.data(), baseFolder.size()));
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
  const QDir base(QString::fromUtf8(folder.data(), folder.size()));
  return base.relativeFilePath(QString::fromUtf8(target.data(), target.size())).toStdString();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return toLower(a) == toLower(b);
}

std::string toLower(std::string_view text) {
  return QString::fromUtf8(text.data(), text.size()).toLower().toStdString();
}

}  // namespace velmora::ide
