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
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString resourcePath(const QString& path)
{
    if (path.startsWith(QLatin1String("qrc:/")))
        return path.mid(3); // "qrc:/x" -> ":/x"
    return path;
}

} // namespace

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
        if (QFileInfo(beside).isDir())
            return QDir::cleanPath(beside);
    }
    return QStringLiteral(GENUVO_BUILD_SHARE_DIR);
}

void Files::SetPackagedDataPath(const QString& path) { state().packagedPath = path; }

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

bool Files::FileExists(const QString& path)
{
    const QFileInfo info(resourcePath(path));
    return info.exists() && info.isFile();
}

bool Files::DirExists(const QString& path) { return QFileInfo(path).isDir(); }

bool Files::CreateDir(const QString& path) { return QDir().mkpath(path); }

void Files::SetWriteFailureForTests(std::optional<QString> message)
{
    state().injectedWriteFailure = std::move(message);
}

} // namespace gv
