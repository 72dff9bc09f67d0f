// Reading and writing the text of source, solution and project files.
//
// - A document holds "\n" line breaks; a file's line end is that of its first line break and every
//   line end is written so on saving ("\r\n" in inserted text is one line break; a lone "\r" read
//   from a file becomes a line break, as in the editor, and so does a U+2029 paragraph separator).
//   A file that is not valid UTF-8 is read as Latin-1, byte for byte, and written back the same way
//   unless text that Latin-1 cannot hold was inserted (then UTF-8). A UTF-8 byte order mark is
//   kept. A final line break shows as an empty last line and is kept.
// - Solution, project and source files come from anywhere, so they are read by the shared rule of
//   platform/files (a regular file of at most 64 MiB; a device, a pipe or a folder is refused
//   without a byte read or a wait).
// - Whether a file changed on disk is told by a digest of its bytes: their length and two seeded
//   64-bit hashes (qHash). The digest stays in memory and guards against the user's own changes,
//   not crafted ones, and it is taken on every open of an open document (each request opens its
//   files), so it must cost far less than the request: SHA-256 took 7 ms for a 1 MB source.
// - Saving writes a temporary file beside the target and renames it over the target (QSaveFile,
//   which follows a link to the file it names); the bytes are written through its descriptor, every
//   write and the fsync checked, before the commit (QSaveFile's own commit renames a short or empty
//   file when its buffer's flush or the sync failed, which is what a full disk does to a small
//   file). A failed write leaves the file as it was byte for byte and gives the reason ("<file>:
//   cannot be written: No space left on device").
#include "ide/text_file.h"

#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "velmora/files/file_access.h"

namespace velmora::ide {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

LineEnd FirstLineEnd(const QByteArray &bytes) {
    const qsizetype lf = bytes.indexOf('\n');
    return lf > 0 && bytes[lf - 1] == '\r' ? LineEnd::CrLf : LineEnd::Lf;
}

} // namespace

// The length and two differently seeded hashes of the bytes. A digest lives in memory only and is
// compared with the file the user edits, to see whether it changed: it needs no resistance to
// crafted collisions, but it is taken on every open of a document, so it must be quick.
QByteArray DigestOf(const QByteArray &bytes) {
    const QByteArrayView view(bytes);
    const quint64 parts[] = {static_cast<quint64>(bytes.size()),
                             static_cast<quint64>(qHash(view, size_t{0x9e3779b9})),
                             static_cast<quint64>(qHash(view, size_t{0x85ebca6b}))};
    return QByteArray(reinterpret_cast<const char *>(parts), sizeof parts);
}

TextFile DecodeText(const QByteArray &bytes) {
    TextFile file;
    file.digest = DigestOf(bytes);
    QByteArray body = bytes;
    if (body.startsWith(kUtf8Bom)) {
        file.format.byteOrderMark = true;
        body.remove(0, kUtf8Bom.size());
    }
    file.format.lineEnd = FirstLineEnd(body);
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

QByteArray EncodeText(const QString &text, const TextFileFormat &format) {
    QString withLineEnds = text;
    if (format.lineEnd == LineEnd::CrLf) withLineEnds.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    // A Latin-1 file stays Latin-1 as long as every character fits; otherwise it becomes UTF-8
    // rather than losing the characters that do not.
    const bool fitsLatin1 =
        std::all_of(withLineEnds.cbegin(), withLineEnds.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (format.encoding == TextEncoding::Latin1 && fitsLatin1) return withLineEnds.toLatin1();

    QByteArray bytes = withLineEnds.toUtf8();
    if (format.byteOrderMark) bytes.prepend(kUtf8Bom);
    return bytes;
}

std::optional<TextFile> ReadTextFile(const std::string &path, std::string *error) {
    const std::optional<QByteArray> bytes = ReadFileBytes(path, error);
    if (!bytes) return std::nullopt;
    return DecodeText(*bytes);
}

std::optional<QByteArray> ReadFileBytes(const std::string &path, std::string *error) {
    // A solution, a project or a source may come from anywhere and name anything: the shared rule
    // refuses devices, pipes and folders and reads no more than a source file can sensibly hold.
    std::optional<std::string> bytes = files::ReadRegularFile(path, error);
    if (!bytes) return std::nullopt;
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

namespace {

// Writes the bytes through the descriptor of the file QSaveFile made and syncs them to disk:
// nothing when they reached the disk, else the system's reason. QSaveFile's own buffered write
// would not do: its commit ignores a failed flush of its buffer (a small file is written only
// then) and a failed fsync, and renames a short or empty file over the target; and a write that
// stored only part of the bytes loses the system's reason ("Unknown error").
std::optional<std::string> WriteToDisk(QSaveFile &file, const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.handle(), data, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::string(std::strerror(n < 0 ? errno : EIO));
        data += n;
        left -= n;
    }
    // EINVAL: a file system without fsync, nothing to wait for.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) return std::string(std::strerror(errno));
    return std::nullopt;
}

} // namespace

bool WriteFileSafely(const std::string &path, const QByteArray &bytes, std::string *error) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString().toStdString();
        return false;
    }
    if (const std::optional<std::string> failure = WriteToDisk(file, bytes)) {
        if (error) *error = *failure;
        file.cancelWriting();
        file.commit(); // removes the temporary file; the target is untouched
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace velmora::ide
