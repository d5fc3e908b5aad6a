// tavlora-fake-receiver: a receiver for trying the cast sender without a device. It listens
// on loopback (or --host) with a certificate made at start, launches any application, and
// "plays" what it is sent, logging every message to standard output.
#include "FakeCastReceiver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

// Returns 1 when the address or port can't be used; otherwise it stays in the event loop, where
// the receiver does its work.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavlora-fake-receiver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake cast receiver for trying the client's cast sender."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
        QStringLiteral("address"), QStringLiteral("127.0.0.1") });
    parser.addOption({ QStringLiteral("port"), QStringLiteral("Port to listen on (default: any free one)."),
        QStringLiteral("port"), QStringLiteral("0") });
    // Ends the process itself for --help or an unknown option.
    parser.process(app);

    QTextStream out(stdout);
    FakeCastReceiver receiver;
    const QHostAddress host(parser.value(QStringLiteral("host")));
    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    // The range test must come before the cast: 70000 would otherwise wrap to port 4464. listen()
    // is tried last, once both values are known to be usable.
    if (host.isNull() || !portOk || port > 65535 || !receiver.listen(host, static_cast<quint16>(port))) {
        QTextStream(stderr) << "tavlora-fake-receiver: cannot listen on " << parser.value(QStringLiteral("host"))
                            << ":" << parser.value(QStringLiteral("port")) << "\n";
        return 1;
    }
    // An IPv6 address has colons of its own, so brackets set it apart from the port, as in
    // [::1]:5000.
    const QString shown = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                           : host.toString();
    out << "fake receiver listening on " << shown << ":" << receiver.port() << "\n";
    out << "start the client with --cast-device " << shown << ":" << receiver.port() << "\n";
    // The stream buffers, and exec() blocks below; without this the port would not be seen in
    // time.
    out.flush();
    QObject::connect(&receiver, &FakeCastReceiver::messageReceived, &receiver, [&] {
        // Relies on the message being appended before the signal is emitted and on the slot
        // running directly, so the last entry is the one just handled.
        const FakeCastReceiver::Received& last = receiver.received.constLast();
        // Heartbeats are left out, as they would drown the other messages.
        if (last.type() != QLatin1String("PING"))
            out << last.type() << " " << QJsonDocument(last.payload).toJson(QJsonDocument::Compact) << "\n";
        out.flush();
    });
    return QCoreApplication::exec();
}
