#include "ide/text_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace velmora::ide {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

LineEnd firstLineEnd(const QByteArray& bytes) {
  const qsizetype lf = bytes.indexOf('\n');
  return lf > 0 && bytes[lf - 1] == '\r' ? LineEnd::CrLf : LineEnd::Lf;
}

}  // namespace

QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

TextFile decodeText(const QByteArray& bytes) {
  TextFile file;
  file.digest = digestOf(bytes);
  QByteArray body = bytes;
  if (body.startsWith(kUtf8Bom)) {
    file.format.byteOrderMark = true;
    body.remove(0, kUtf8Bom.size());
  }
  file.format.lineEnd = firstLineEnd(body);
  body.replace("\r\n", "\n");

  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(body);
  if (utf8.hasError()) {
    text = QString::fromLatin1(body);
    file.format.encoding = TextEncoding::Latin1;
    file.format.byteOrderMark = false;
  }
  file.text = std::move(text);
  return file;
}

QByteArray encodeText(const QString& text, const TextFileFormat& format) {
  QString withLineEnds = text;
  if (format.lineEnd == LineEnd::CrLf) withLineEnds.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

  // A Latin-1 file stays Latin-1 as long as every character fits; otherwise it becomes UTF-8
  // rather than losing the characters that do not.
  const bool fitsLatin1 = std::all_of(withLineEnds.cbegin(), withLineEnds.cend(),
                                      [](QChar c) { return c.unicode() <= 0xFF; });
  if (format.encoding == TextEncoding::Latin1 && fitsLatin1) return withLineEnds.toLatin1();

  QByteArray bytes = withLineEnds.toUtf8();
  if (format.byteOrderMark) bytes.prepend(kUtf8Bom);
  return bytes;
}

std::optional<TextFile> readTextFile(const std::string& path, std::string* error) {
  const QString name = QString::fromStdString(path);
  if (QFileInfo(name).isDir()) {
    if (error) *error = "is a folder";
    return std::nullopt;
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString().toStdString();
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString().toStdString();
    return std::nullopt;
  }
  return decodeText(bytes);
}

bool writeFileSafely(const std::string& path, const QByteArray& bytes, std::string* error) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString().toStdString();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    if (error) *error = file.errorString().toStdString();
    file.cancelWriting();
    file.commit();  // removes the temporary file; the target is untouched
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace velmora::ide
