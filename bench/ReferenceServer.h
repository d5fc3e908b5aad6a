#pragma once

// Starting the reference server for a benchmark: on a free loopback port, a fresh data folder,
// a random pass phrase; nothing is sent to any other address.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <optional>

// The server's address once it listens (the process is the caller's, ended with it). The pass
// phrase it was given goes to `passphrase` when asked, for a client that opens its video sources.
inline std::optional<QString> startReferenceServer(QProcess& server, const QString& binDir,
    const QString& dataDir, const QString& seedDir, const QString& mediaDir = {}, QString* passphrase = nullptr)
{
    constexpr int kTimeoutMs = 120'000; // a large generated catalogue takes a while to seed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString phrase;
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 16; ++i)
        phrase.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]));
    environment.insert(QStringLiteral("TAVLORA_PASSPHRASE"), phrase);
    if (passphrase)
        *passphrase = phrase;
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments { QStringLiteral("--data"), dataDir, QStringLiteral("--seed"), seedDir,
        QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
        QStringLiteral("0") };
    if (!mediaDir.isEmpty())
        arguments << QStringLiteral("--media") << mediaDir;
    server.start(binDir + QStringLiteral("/tavlora-server"), arguments);
    static const QRegularExpression listening(QStringLiteral(R"(listening on (http://\S+))"));
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    while (clock.elapsed() < kTimeoutMs && server.waitForReadyRead(int(kTimeoutMs - clock.elapsed()))) {
        output += server.readAll();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
            return match.captured(1);
    }
    std::fprintf(stderr, "the reference server did not start:\n%s\n", output.constData());
    return std::nullopt;
}
