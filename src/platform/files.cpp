/*
 * Reads, writes and copies whole files and works out the folders the application keeps its data
 * in. Writes and copies go to a temporary file through QSaveFile, are synced to disk, renamed over
 * the target and followed by a sync of the folder, so a failure before the rename leaves the old
 * file as it was. Failures come back as a false or empty result, with the reason in the optional
 * error string. The path overrides and the injected write failure live in one process-wide state
 * that has no lock.
 */
#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gv {
namespace {

struct FilesState {
    QString dataPath;
    QString packagedPath;
    std::optional<QString> injectedWriteFailure;
};

FilesState& state()
{
    static FilesState s;
    return s;
}

// Makes a rename in this folder durable (the new directory entry reaches the disk).
void syncFolder(const QString& filePath)
{
    // Failure is ignored on purpose: by now the rename has succeeded and the new content is in
    // place, so only its durability is in question.
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// QFile understands ":/x" but not the URL form "qrc:/x"; other paths pass through unchanged.
QString resourcePath(const QString& path)
{
    if (path.startsWith(QLatin1String("qrc:/")))
        return path.mid(3); // "qrc:/x" -> ":/x"
    return path;
}

} // namespace

// The first non-empty source wins: the path set in code, then the environment variable, then the
// user's generic data folder. Only the path is worked out, so the folder need not exist.
QString Files::DataPath()
{
    FilesState& s = state();
    if (!s.dataPath.isEmpty())
        return s.dataPath;
    const QString fromEnv = qEnvironmentVariable("GENUVO_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/genuvo");
}

void Files::SetDataPath(const QString& path)
{
    // Made absolute now, so a later change of the working directory does not move the data. An
    // empty path removes the override.
    state().dataPath = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString Files::PackagedDataPath()
{
    FilesState& s = state();
    if (!s.packagedPath.isEmpty())
        return s.packagedPath;
    // Installed: <prefix>/bin/genuvo and <prefix>/share/genuvo. The build tree has the same shape.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath())
                                   .absoluteFilePath(QStringLiteral("../" GENUVO_INSTALL_SHARE_SUBDIR));
        // Looked up on each call and used only if the folder exists; otherwise the path fixed at
        // build time is returned unchecked.
        if (QFileInfo(beside).isDir())
            return QDir::cleanPath(beside);
    }
    return QStringLiteral(GENUVO_BUILD_SHARE_DIR);
}

void Files::SetPackagedDataPath(const QString& path) { state().packagedPath = path; }

// Adds a slash only when a lacks one; an empty a gives b alone, so a relative b does not turn into
// an absolute path.
QString Files::Join(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (a.endsWith(QLatin1Char('/')))
        return a + b;
    return a + QLatin1Char('/') + b;
}

std::optional<QByteArray> Files::ReadAll(const QString& path, QString* error)
{
    QFile file(resourcePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own and may return part of the data, so the error state
    // decides. An empty file is a success with empty bytes, distinct from nullopt.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool Files::WriteAll(const QString& path, const QByteArray& bytes, QString* error)
{
    if (state().injectedWriteFailure) {
        if (error)
            *error = *state().injectedWriteFailure;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The flush empties Qt's own buffer into the descriptor; without it the fsync below would miss
    // bytes still held in the process.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // The bytes reach the disk before the rename makes them the file: after a power cut the
    // file is the old or the new one, never a renamed empty one.
    if (::fsync(file.handle()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(strerror(errno));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    syncFolder(path);
    return true;
}

// Copies without holding the whole file in memory, except for embedded resources. copied is set to
// 0 at the start and gets the size only on success.
bool Files::CopyFile(const QString& from, const QString& path, QString* error, qint64* copied)
{
    if (copied)
        *copied = 0;
    if (state().injectedWriteFailure) {
        if (error)
            *error = *state().injectedWriteFailure;
        return false;
    }
    const QString source = resourcePath(from);
    // Embedded resources have no file descriptor to copy from, so they are read into memory and
    // take the WriteAll route.
    if (source.startsWith(QLatin1Char(':'))) {
        const std::optional<QByteArray> bytes = ReadAll(source, error);
        if (!bytes || !WriteAll(path, *bytes, error))
            return false;
        if (copied)
            *copied = bytes->size();
        return true;
    }
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const auto errnoText = [] { return QString::fromLocal8Bit(strerror(errno)); };
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(errnoText());
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString why = S_ISREG(info.st_mode) ? errnoText() : QStringLiteral("not a file: ") + source;
        ::close(in);
        return fail(why);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ::close(in);
        return fail(file.errorString());
    }
    // Data is written straight to the descriptor and never through file.write, so no Qt buffer has
    // to be flushed before the fsync.
    const int out = file.handle();
    qint64 done = 0;
    bool inKernel = true;
    QString why;
    while (done < qint64(info.st_size)) {
        ssize_t n = -1;
        if (inKernel) {
            // The null offsets make the kernel use and advance both descriptors' own positions, so
            // a call that copies less than asked is simply continued by the next round.
            n = ::copy_file_range(in, nullptr, out, nullptr, size_t(qint64(info.st_size) - done), 0);
            // Not between these two files (another file system on an old kernel, a file system
            // without it): the buffer from here on.
            if (n < 0 && done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                inKernel = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            n = ::read(in, buffer, sizeof buffer);
            // write may take only part of the block, so the rest is offered again. A 150000-byte
            // file passes through here as blocks of 65536, 65536 and 18928 bytes when each read
            // fills the buffer.
            for (ssize_t written = 0; n > 0 && written < n;) {
                const ssize_t w = ::write(out, buffer + written, size_t(n - written));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    n = -1;
                    break;
                }
                written += w;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = errnoText();
            break;
        }
        // The source shrank after its size was taken. This counts as a failure, so a truncated
        // copy never replaces the target.
        if (n == 0) {
            why = QStringLiteral("the file ended early: ") + source;
            break;
        }
        done += n;
    }
    ::close(in);
    if (why.isEmpty() && ::fsync(out) != 0)
        why = errnoText();
    // An empty why means success so far; any reason set by the loop or the fsync drops the
    // temporary file.
    if (!why.isEmpty()) {
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    syncFolder(path);
    if (copied)
        *copied = done;
    return true;
}

bool Files::FileExists(const QString& path)
{
    const QFileInfo info(resourcePath(path));
    return info.exists() && info.isFile();
}

bool Files::DirExists(const QString& path) { return QFileInfo(path).isDir(); }

// Creates missing parent folders too, and succeeds if the folder already exists.
bool Files::CreateDir(const QString& path) { return QDir().mkpath(path); }

// While a message is set, WriteAll and CopyFile fail with it before touching the disk; nullopt
// turns this off.
void Files::SetWriteFailureForTests(std::optional<QString> message)
{
    state().injectedWriteFailure = std::move(message);
}

} // namespace gv
