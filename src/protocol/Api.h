#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;

// The request envelope: every server operation is one POST of form parameters to a base URL.
// Completion runs on the main thread, exactly once, as either the success or the failure handler,
// and only while `context` is alive (a screen that went away gets no callback).
class Api final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Api)

public:
    enum class Server { Content, Community };

    using JsonHandler = std::function<void(const QJsonObject& answer)>;
    using BytesHandler = std::function<void(const QByteArray& body)>;
    using FailureHandler = std::function<void(const QString& reason)>;

    // `contentBase` and `communityBase` are the full base URLs (root + fixed path);
    // `communityRoot` is the community server's root (message.json, usersBackup/).
    Api(QNetworkAccessManager* network, QUrl contentBase, QUrl communityBase, QUrl communityRoot,
        QObject* parent = nullptr);

    // Parameters: values are strings, numbers (written in decimal) or string lists (sent as
    // name[] pairs in list order). Pairs go out ordered by name in UTF-16 code-unit order.
    void send(Server server, const QVariantMap& params, QObject* context, JsonHandler onSuccess,
        FailureHandler onFailure);
    // The same POST, answer taken as raw bytes (only the status is checked).
    void sendRaw(Server server, const QVariantMap& params, QObject* context, BytesHandler onSuccess,
        FailureHandler onFailure);
    // GET of a JSON document (message.json at the community root).
    void getJson(const QUrl& url, QObject* context, JsonHandler onSuccess, FailureHandler onFailure);

    struct FilePart {
        QString name;
        QString fileName; // empty for a plain text field
        QString contentType; // for file parts
        QByteArray data;
    };
    // Multipart form upload, parts in the given order; the answer as raw bytes.
    void upload(Server server, const QList<FilePart>& parts, QObject* context, BytesHandler onSuccess,
        FailureHandler onFailure);
    // Download to a temporary file; success gives the file path and the HTTP status.
    using DownloadHandler = std::function<void(const QString& tempFile, int status)>;
    void download(const QUrl& url, QObject* context, DownloadHandler onSuccess, FailureHandler onFailure);

    [[nodiscard]] QUrl baseUrl(Server server) const;
    [[nodiscard]] QUrl communityRoot() const { return m_communityRoot; }

    // The encoded form body for a parameter set (exposed for tests and tools).
    [[nodiscard]] static QByteArray formBody(const QVariantMap& params);

    // Largest answer accepted; a bigger one is a failed request.
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

signals:
    // Number of requests in flight changed (drives the network-activity indicator if wanted).
    void inFlightChanged(int count);

private:
    QNetworkAccessManager* m_network;
    QUrl m_contentBase;
    QUrl m_communityBase;
    QUrl m_communityRoot;
    int m_inFlight = 0;
};
