#pragma once
// The link the app was started with (a lesson share link), and links that arrive while it runs.
// The import itself is done by the link manager; this only carries the text.
#include <QObject>
#include <QString>

namespace gv {

class LaunchLink : public QObject {
    Q_OBJECT
public:
    static LaunchLink& Get();

    // The link given on the command line, empty when none.
    QString StartLink() const { return startLink_; }
    void SetStartLink(const QString& link) { startLink_ = link; }

    // A link that arrives while the app runs.
    void Deliver(const QString& link) { emit linkArrived(link); }

signals:
    void linkArrived(const QString& link);

private:
    QString startLink_;
};

} // namespace gv
