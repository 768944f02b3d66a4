#pragma once
// One running app per data folder, and a channel into it: a local socket whose name is derived
// from the data folder (in the user's runtime folder, $XDG_RUNTIME_DIR).
//
//   const QString name = gv::InstanceChannel::NameFor(dataFolder);
//   if (gv::InstanceChannel::SendToRunning(name, link))   // a running app took the message
//       return 0;                                          // (an empty one: "come to the front")
//   gv::InstanceChannel channel;
//   channel.Listen(name);                                  // this process is the app now
//   QObject::connect(&channel, &gv::InstanceChannel::messageReceived, ...);
//
// A message is UTF-8 text of at most kMaxMessageBytes, sent as one line; a sender that sends
// more, or a line break inside, is cut off. A socket file left behind by a crashed app is
// removed when nobody answers on it. messageReceived is emitted on the receiving thread's event
// loop, once per connection that sent a complete line.
//
// The socket is a plain Unix domain stream socket at that path (relative names go into the
// temporary folder), so any local-socket client can talk to it; it is made with the system's
// calls and Qt's socket notifier, not with Qt Network, which the app would otherwise map for it.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace gv {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket name of a data folder: the runtime folder's path (when there is one) and a hash
    // of the folder's absolute, cleaned path, so two folders never share a name.
    static QString NameFor(const QString& dataFolder);

    // Hands `message` to the app listening on `name`. True when it was written and the
    // connection closed cleanly within timeoutMs; false when nobody listens.
    static bool SendToRunning(const QString& name, const QString& message, int timeoutMs = 2000);

    // Listens on `name`, taking over a name nobody answers on. False when another app answers
    // on it (then SendToRunning is the way) or the socket cannot be made.
    bool Listen(const QString& name);
    bool IsListening() const;

signals:
    void messageReceived(const QString& message);

private:
    struct Connection {
        int fd = -1;
        QByteArray bytes;
        QSocketNotifier* notifier = nullptr;
    };
    void Accept();
    void Read(Connection* connection);
    void Close(Connection* connection);

    int serverFd_ = -1;
    QByteArray path_;
    QSocketNotifier* serverNotifier_ = nullptr;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace gv
