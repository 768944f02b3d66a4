// A second process for the channel test: sends argv[2] to the app listening on argv[1].
// Exit 0 when the running app took it, 1 when nobody listens.
#include "platform/instancechannel.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    return gv::InstanceChannel::SendToRunning(QString::fromLocal8Bit(argv[1]), QString::fromUtf8(argv[2])) ? 0 : 1;
}
