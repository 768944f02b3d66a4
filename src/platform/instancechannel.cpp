/*
 * Lets a second process pass one line of text to the app already running on the same data folder.
 * Both sides derive the same socket name from the folder; the sender connects, writes a line and
 * disconnects, while the listener collects bytes per connection until a newline arrives and then
 * emits the text. Try sending before listening, since listening fails while another app answers.
 */
#include "instancechannel.h"

#include "log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace gv {

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel()
{
    if (server_)
        server_->close();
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
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray bytes = message.toUtf8().left(kMaxMessageBytes);
    // The newline ends the message, so inner ones become spaces. An empty message still sends that
    // one byte and is received as an empty text.
    bytes.replace('\n', ' ');
    bytes.append('\n');
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0) {
        Log::Debug(QStringLiteral("could not hand the message to the running app: ") + socket.errorString());
        return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool InstanceChannel::Listen(const QString& name)
{
    // A second call keeps the first socket and ignores the new name.
    if (server_)
        return server_->isListening();
    {   // Someone answering: another app runs on this name. (A listen would replace its socket.)
        // This must come before removeServer, which would otherwise take away a running app's
        // socket file. The probe sends no line, so the other app emits nothing.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    // Nobody answers: a socket file left by a crashed app goes.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        Log::Debug(QStringLiteral("could not listen on ") + name + QStringLiteral(": ") + server_->errorString());
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::Accept);
    return true;
}

bool InstanceChannel::IsListening() const { return server_ && server_->isListening(); }

void InstanceChannel::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // One byte above the limit leaves room for the newline: the longest message takes 65536 +
        // 1 bytes.
        socket->setReadBufferSize(kMaxMessageBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        Read(socket); // bytes that arrived with the connection
    }
}

void InstanceChannel::Read(QLocalSocket* socket)
{
    // Read can run several times per connection; the property keeps it to one message.
    if (socket->property("gv_done").toBool())
        return;
    if (!socket->canReadLine()) {
        // 65537 bytes without a newline cannot be a valid message, so the connection is dropped;
        // anything shorter waits for the next readyRead.
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->setProperty("gv_done", true);
            socket->abort();
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxMessageBytes + 2);
    if (line.endsWith('\n'))
        line.chop(1);
    socket->setProperty("gv_done", true);
    socket->disconnectFromServer();
    emit messageReceived(QString::fromUtf8(line));
}

} // namespace gv
