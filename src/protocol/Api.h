#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class Config;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTemporaryFile;

namespace requests {
struct Request;
struct Upload;
}

// The request envelope: every server operation is one POST of form parameters to a base URL.
// Completion runs on the main thread, exactly once, as either the success or the failure handler,
// and only while `context` is alive: a request whose screen went away is cancelled and calls
// nothing. A null `context` means the handlers run for as long as the Api itself lives
// (fire-and-forget requests). No answer is cached and no request is retried; an answer above
// kMaxAnswerBytes fails.
//
// Time limits: every exchange fails after a transfer time-out without a byte moving; a command
// request (send, sendRaw, upload, getJson) also fails when its answer is not complete within the
// request time-out from sending, so a server that drips or never ends its answer cannot hold a
// screen. Downloads (stored files of any size) keep the transfer time-out and the size cap only.
//
// Redirects: none is followed from the community server (it carries the account: a redirect
// would hand its identifiers and passwords to wherever the answer points). From the content
// server only a 307 or 308 to the same scheme, host and port is followed: those keep the POST
// and its form (a 301, 302 or 303 turns it into a GET without the command), and the configured
// server stays the one asked. Anything else fails like any status outside 2xx.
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
    // The servers and the request deadline the configuration names.
    Api(QNetworkAccessManager* network, const Config& config, QObject* parent = nullptr);
    // Requests still running are abandoned without calling their handlers.
    ~Api() override;

    // Parameters: values are strings, numbers (written in decimal) or string lists (sent as
    // name[] pairs in list order). Pairs go out ordered by name in UTF-16 code-unit order.
    // Success needs a 2xx status, a JSON content type (application/json, text/json or
    // text/javascript, parameters allowed) and a body whose top level is a JSON object.
    void send(Server server, const QVariantMap& params, QObject* context, JsonHandler onSuccess,
        FailureHandler onFailure);
    // The same POST, answer taken as raw bytes (only the status is checked).
    void sendRaw(Server server, const QVariantMap& params, QObject* context, BytesHandler onSuccess,
        FailureHandler onFailure);
    // send() and sendRaw() for a request made by a builder (ContentRequests.h, CommunityRequests.h).
    void send(
        const requests::Request& request, QObject* context, JsonHandler onSuccess, FailureHandler onFailure);
    void sendRaw(
        const requests::Request& request, QObject* context, BytesHandler onSuccess, FailureHandler onFailure);
    // GET of a JSON document (message.json at the community root), accepted like send().
    void getJson(const QUrl& url, QObject* context, JsonHandler onSuccess, FailureHandler onFailure);

    struct FilePart {
        QString name;
        QString fileName; // empty for a plain text field
        QString contentType; // for file parts
        QByteArray data;

        // A plain text field (UTF-8).
        [[nodiscard]] static FilePart field(const QString& name, const QString& value)
        {
            return { name, {}, {}, value.toUtf8() };
        }
        [[nodiscard]] static FilePart file(
            const QString& name, const QString& fileName, const QString& contentType, const QByteArray& data)
        {
            return { name, fileName, contentType, data };
        }
    };
    // Multipart form upload, parts in the given order; the answer as raw bytes (status only).
    void upload(Server server, const QList<FilePart>& parts, QObject* context, BytesHandler onSuccess,
        FailureHandler onFailure);
    // upload() for an upload made by a builder (CommunityRequests.h).
    void upload(
        const requests::Upload& upload, QObject* context, BytesHandler onSuccess, FailureHandler onFailure);
    // Download to a temporary file; success gives the file path and the HTTP status (2xx; any
    // other status is a failure). The file exists until the success handler returns, which may
    // move it away. The content type is not checked: a stored file comes as whatever type the
    // server labels it with, and its caller judges the bytes.
    using DownloadHandler = std::function<void(const QString& tempFile, int status)>;
    void download(const QUrl& url, QObject* context, DownloadHandler onSuccess, FailureHandler onFailure);

    [[nodiscard]] QUrl baseUrl(Server server) const;
    [[nodiscard]] QUrl communityRoot() const { return m_communityRoot; }
    // A file under the community root, e.g. "message.json" or "usersBackup/12-abc.sqlite".
    [[nodiscard]] QUrl communityFile(const QString& relativePath) const;

    // The encoded form body for a parameter set (exposed for tests and tools). Both sides of a
    // pair are UTF-8 and percent-encoded; only the unreserved characters A-Z a-z 0-9 - . _ ~ stay
    // as they are (a blank becomes %20, never '+').
    [[nodiscard]] static QByteArray formBody(const QVariantMap& params);

    // Largest answer accepted; a bigger one is a failed request.
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;
    // A request that moves no byte for this long fails (the mobile platforms' usual default).
    static constexpr int kDefaultTransferTimeoutMs = 60 * 1000;
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    // From sending a command request to its answer's last byte (0: no deadline).
    static constexpr int kDefaultRequestTimeoutMs = 60 * 1000;
    void setRequestTimeout(int milliseconds) { m_requestTimeoutMs = milliseconds; }
    [[nodiscard]] int inFlight() const { return m_inFlight; }

signals:
    // Number of requests in flight changed (drives the network-activity indicator if wanted).
    void inFlightChanged(int count);

private:
    struct Outcome {
        int status = 0;
        QByteArray contentType; // the media type only, lower case
        QByteArray body; // empty for downloads
        QString failure; // empty when the exchange itself succeeded with a 2xx status
    };
    using Completion = std::function<void(const Outcome& outcome, const QString& filePath)>;

    [[nodiscard]] QNetworkRequest makeRequest(const QUrl& url, Server server) const;
    // The content server's redirects that are followed (see the class comment).
    static void allowSameOriginRedirects(QNetworkReply* reply);
    void track(QNetworkReply* reply, QObject* context, const QString& label,
        std::unique_ptr<QTemporaryFile> sink, Completion complete);
    void post(Server server, const QVariantMap& params, QObject* context, Completion complete);
    // Calls made off the main thread are carried over to it; true when `call` was queued.
    bool runOnOwnThread(std::function<void()> call);
    void setInFlight(int count);

    static void deliverJson(
        const Outcome& outcome, const JsonHandler& onSuccess, const FailureHandler& onFailure);
    static void deliverBytes(
        const Outcome& outcome, const BytesHandler& onSuccess, const FailureHandler& onFailure);

    QNetworkAccessManager* m_network;
    QUrl m_contentBase;
    QUrl m_communityBase;
    QUrl m_communityRoot;
    int m_inFlight = 0;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
    int m_requestTimeoutMs = kDefaultRequestTimeoutMs;
    QSet<QNetworkReply*> m_replies;
};
