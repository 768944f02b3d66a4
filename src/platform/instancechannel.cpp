#include "instancechannel.h"

#include "log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace gv {
namespace {

// The file of a socket name: a path as it is, a bare name in the temporary folder.
QByteArray SocketPath(const QString& name)
{
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    return QFile::encodeName(path);
}

bool Address(const QByteArray& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A connected socket to whoever listens on `path`; -1 when nobody answers.
int ConnectTo(const QByteArray& path)
{
    sockaddr_un address;
    if (!Address(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of `bytes` within the deadline; false (errno set) when it could not.
bool WriteAll(int fd, const QByteArray& bytes, QDeadlineTimer deadline)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd wait{fd, POLLOUT, 0};
        const int ms = int(std::min<qint64>(deadline.remainingTime(), 1000));
        if (deadline.hasExpired() || ::poll(&wait, 1, ms) < 0) {
            if (deadline.hasExpired())
                errno = ETIMEDOUT;
            if (errno != EINTR)
                return false;
        }
    }
    return true;
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel()
{
    for (const auto& c : connections_) {
        delete c->notifier;
        ::close(c->fd);
    }
    if (serverFd_ >= 0) {
        delete serverNotifier_;
        ::close(serverFd_);
        ::unlink(path_.constData());
    }
}

QString InstanceChannel::NameFor(const QString& dataFolder)
{
    // Cleaning makes different spellings of one folder, such as "data/" and "./data", give the
    // same name.
    const QString folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString base = QStringLiteral("genuvo-") + QString::fromLatin1(hash);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? base : QDir(runtime).filePath(base);
}

bool InstanceChannel::SendToRunning(const QString& name, const QString& message, int timeoutMs)
{
    const int fd = ConnectTo(SocketPath(name));
    if (fd < 0)
        return false;
    QByteArray bytes = message.toUtf8().left(kMaxMessageBytes);
    bytes.replace('\n', ' ');
    bytes.append('\n');
    const bool written = WriteAll(fd, bytes, QDeadlineTimer(timeoutMs));
    const int error = errno;
    ::close(fd); // what was written is delivered; the app reads it after the close too
    if (!written) {
        Log::Debug(QStringLiteral("could not hand the message to the running app: ") + SystemError(error));
        return false;
    }
    return true;
}

bool InstanceChannel::Listen(const QString& name)
{
    if (serverFd_ >= 0)
        return true;
    const QByteArray path = SocketPath(name);
    // Someone answering: another app runs on this name. (A listen would replace its socket.)
    if (const int probe = ConnectTo(path); probe >= 0) {
        ::close(probe);
        return false;
    }
    const auto fail = [&name](const QString& why) {
        Log::Debug(QStringLiteral("could not listen on ") + name + QStringLiteral(": ") + why);
        return false;
    };
    sockaddr_un address;
    if (!Address(path, address))
        return fail(QStringLiteral("the name is too long for a socket"));
    // Nobody answers: a socket file left by a crashed app goes.
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(SystemError(errno));
    // Only this user may connect: the socket file is made without rights for others.
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int bindError = errno;
    ::umask(previous);
    if (!bound || ::listen(fd, 16) != 0) {
        const int error = bound ? errno : bindError;
        ::close(fd);
        if (bound)
            ::unlink(path.constData());
        return fail(SystemError(error));
    }
    serverFd_ = fd;
    path_ = path;
    serverNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(serverNotifier_, &QSocketNotifier::activated, this, &InstanceChannel::Accept);
    return true;
}

bool InstanceChannel::IsListening() const { return serverFd_ >= 0; }

void InstanceChannel::Accept()
{
    for (;;) {
        const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none waiting (or a connection that went before it was taken)
        }
        auto connection = std::make_unique<Connection>();
        Connection* c = connection.get();
        c->fd = fd;
        c->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { Read(c); });
        connections_.push_back(std::move(connection));
        Read(c); // bytes that arrived with the connection
    }
}

void InstanceChannel::Read(Connection* c)
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // more later
        if (n <= 0) { // gone without a whole line, or broken: nothing arrives
            Close(c);
            return;
        }
        const qsizetype before = c->bytes.size();
        c->bytes.append(chunk, n);
        const qsizetype end = c->bytes.indexOf('\n', before);
        if (end >= 0 && end <= kMaxMessageBytes) {
            const QString message = QString::fromUtf8(c->bytes.left(end));
            Close(c);
            emit messageReceived(message);
            return;
        }
        if (c->bytes.size() > kMaxMessageBytes) { // a flood without a line end
            Close(c);
            return;
        }
    }
}

void InstanceChannel::Close(Connection* c)
{
    c->notifier->setEnabled(false);
    c->notifier->deleteLater(); // (this may run inside its own signal)
    ::close(c->fd);
    const auto it = std::find_if(connections_.begin(), connections_.end(),
                                 [c](const std::unique_ptr<Connection>& owned) { return owned.get() == c; });
    if (it != connections_.end())
        connections_.erase(it);
}

} // namespace gv
