#pragma once
// Reading and writing the text files the IDE layer works on: source files, solution and project
// files. Reading accepts "\n" and "\r\n" line ends and remembers which one the file uses, so that
// writing gives the file its own line ends back. Text that is not valid UTF-8 is read byte for
// byte (as Latin-1) so that nothing is lost when it is written again. Writing is safe: the bytes
// go to a temporary file beside the target, which replaces the target only once it is complete.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace velmora::ide {

enum class LineEnd { Lf, CrLf };
enum class TextEncoding { Utf8, Latin1 };

struct TextFileFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false; // a UTF-8 byte order mark at the start
    LineEnd lineEnd = LineEnd::Lf;
};

struct TextFile {
    QString text; // "\n" line breaks
    TextFileFormat format;
    QByteArray digest; // of the file's bytes: tells whether the file changed since it was read
};

QByteArray DigestOf(const QByteArray &bytes);

// The file's line end is that of its first line break ("\n" when it has none).
TextFile DecodeText(const QByteArray &bytes);
QByteArray EncodeText(const QString &text, const TextFileFormat &format);

// Nothing, with the reason in *error, when the file cannot be read.
std::optional<TextFile> ReadTextFile(const std::string &path, std::string *error = nullptr);
// The file's bytes as they are, or nothing (with the reason in *error) as ReadTextFile. Only a
// regular file of at most 64 MiB is read: a device, a pipe or a folder is refused unread.
std::optional<QByteArray> ReadFileBytes(const std::string &path, std::string *error = nullptr);

// False, with the reason in *error, when the file could not be written (every write, the flush and
// the sync to disk are checked before the new file replaces the old); the file is then as it was.
bool WriteFileSafely(const std::string &path, const QByteArray &bytes, std::string *error = nullptr);

} // namespace velmora::ide
