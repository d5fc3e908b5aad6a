#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running client per data folder. The first start listens on a local socket in the user's
// runtime folder ($XDG_RUNTIME_DIR), which only its owner may open, and a later start hands its
// request over (one line of JSON, answered by "ok") and exits. Connections from another user
// are refused even where the folder's permissions would let them in.
class InstanceChannel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceChannel)

public:
    explicit InstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket of the client that keeps its data in `dataDir`.
    [[nodiscard]] static QString socketPathFor(const QString& dataDir);

    enum class HandOver { Delivered, NoInstance, Failed };
    // Hands `message` to the client listening at `socketPath` and waits (up to `timeoutMs`) for
    // it to confirm. Blocking: used at start, before anything else runs.
    [[nodiscard]] static HandOver handOver(const QString& socketPath, const QJsonObject& message,
        QString* error = nullptr, int timeoutMs = 5000);
    // Whether a client listens at `socketPath` (it is told nothing).
    [[nodiscard]] static bool isRunning(const QString& socketPath);

    // Starts listening; false when another client already does (or the socket cannot be made).
    bool listen(QString* error = nullptr);
    [[nodiscard]] QString socketPath() const { return m_socketPath; }

    // The longest message taken, and how long a connection may stay without sending it.
    static constexpr qint64 kMaxMessageBytes = 256 * 1024;
    static constexpr int kIdleMs = 10'000;

signals:
    // A later start's request, as it sent it.
    void received(const QJsonObject& message);

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};
