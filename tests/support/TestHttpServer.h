#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QHostAddress;
class QSslCertificate;
class QSslKey;
class QTcpServer;
class QTcpSocket;

// One request as it arrived on the wire.
struct RecordedRequest {
    struct Part {
        QString name;
        QString fileName; // empty for a plain field
        QByteArray contentType; // empty when the part declared none
        QByteArray data;
    };

    QByteArray method; // "GET", "POST"
    QByteArray target; // the request target as sent, query included
    QString path; // decoded path without the query
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body; // raw bytes
    QList<QPair<QString, QString>> form; // decoded pairs, in body order (urlencoded bodies)
    QList<Part> parts; // multipart/form-data bodies, in body order

    // First header of that name (case-insensitive), or empty.
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
    // First value of a form pair or plain multipart field with that name.
    [[nodiscard]] std::optional<QString> formValue(const QString& name) const;
    [[nodiscard]] QStringList formValues(const QString& name) const;
    [[nodiscard]] QStringList formNames() const;
    // The `command` of a form or multipart body, or empty.
    [[nodiscard]] QString command() const;
};

// What the server answers to one request.
struct ScriptedAnswer {
    int status = 200;
    QByteArray contentType = "application/json"; // empty: no Content-Type header
    QByteArray body = "{}";
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    int delayMs = 0; // wait this long before answering
    bool drop = false; // close the connection without answering
    bool dropAfterHeaders = false; // send the status line and headers, then close mid-body
    qint64 hugeBodyBytes = 0; // answer this many filler bytes instead of `body`
    bool declareLength = true; // false: no Content-Length, the body ends when the connection closes
    bool held = false; // kept back until the test lets it go (TestHttpServer::release)

    // Ways of answering badly (HostilePeer.h names them for the tests); `body` and the other
    // fields still say what the answer would have been.
    enum class Misbehaviour {
        None,
        StallBeforeStatus, // read the request, then send nothing and keep the connection
        StallAfterHeaders, // the status line and headers, then nothing
        Drip, // the whole answer, `dripBytes` bytes (one unless told) every `dripMs`
        CloseAfter, // the answer's first `closeAfterBytes` bytes (headers included), then close
        Reset, // a TCP reset instead of an answer
        ShortBody, // a Content-Length 100 bytes longer than the body, which is sent; then nothing
        EndlessChunked, // a chunked body that never ends: `body`, then filler every `dripMs`
    };
    Misbehaviour misbehaviour = Misbehaviour::None;
    int dripMs = 50;
    qint64 dripBytes = 1;
    qint64 closeAfterBytes = 0;

    [[nodiscard]] static ScriptedAnswer json(const QByteArray& body, int status = 200);
    [[nodiscard]] static ScriptedAnswer json(const QJsonObject& body, int status = 200);
    [[nodiscard]] static ScriptedAnswer withType(
        const QByteArray& contentType, const QByteArray& body, int status = 200);
};

// A copy of `answer` as `change` leaves it, and one that misbehaves so.
inline ScriptedAnswer with(ScriptedAnswer answer, const std::function<void(ScriptedAnswer&)>& change)
{
    change(answer);
    return answer;
}
inline ScriptedAnswer with(ScriptedAnswer answer, ScriptedAnswer::Misbehaviour misbehaviour)
{
    answer.misbehaviour = misbehaviour;
    return answer;
}

// A small HTTP/1.1 server on 127.0.0.1 and a free port (or another loopback address, with or
// without TLS), in the test's own event loop. It records
// every request and answers what the test scripted: first by a handler, then by the request's
// `command`, then by its path, else the default answer (200, application/json, "{}").
// Connections are kept alive between requests unless the client asks to close.
class TestHttpServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestHttpServer)

public:
    using Handler = std::function<std::optional<ScriptedAnswer>(const RecordedRequest& request)>;

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    // Starts listening; false when no port could be bound. The constructor already calls it.
    bool listen();
    // Listens again on another loopback address (127.0.0.2 stands for another host), speaking
    // TLS with `certificate` when one is given; `port` 0 takes a free one.
    bool listen(const QHostAddress& address, quint16 port = 0);
    bool listenTls(const QHostAddress& address, const QSslCertificate& certificate, const QSslKey& key);
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] quint16 port() const;
    // http(s)://<address>:<port>/<path>
    [[nodiscard]] QUrl url(const QString& path = QStringLiteral("/")) const;

    void setDefaultAnswer(const ScriptedAnswer& answer) { m_defaultAnswer = answer; }
    void answerPath(const QString& path, const ScriptedAnswer& answer) { m_byPath.insert(path, answer); }
    void answerCommand(const QString& command, const ScriptedAnswer& answer)
    {
        m_byCommand.insert(command, answer);
    }
    // Asked first for every request; returning nullopt falls through to the scripted answers.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Forgets the scripted answers and the recorded requests.
    void reset();

    [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requests; }
    [[nodiscard]] qsizetype requestCount() const { return m_requests.size(); }
    [[nodiscard]] const RecordedRequest& lastRequest() const { return m_requests.constLast(); }
    [[nodiscard]] QList<RecordedRequest> requestsFor(const QString& command) const;
    // The commands of the requests received, in their order, from the `from`th on.
    [[nodiscard]] QStringList commands(qsizetype from = 0) const;
    void clearRequests() { m_requests.clear(); }

    // Sends the oldest answer kept back (ScriptedAnswer::held) for a request with `command`, so a
    // test decides the order in which answers arrive. False when none is waiting.
    bool release(const QString& command);
    [[nodiscard]] qsizetype heldCount() const { return m_held.size(); }

    // Runs the event loop until `count` requests have arrived in all; false on time-out.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000);
    // Runs the event loop for `ms` so that a request that should not come gets the chance to.
    static void settle(int ms = 200);

signals:
    void requestReceived(const RecordedRequest& request);

private:
    struct Connection;

    void onNewConnection();
    void process(Connection* connection);
    void answer(Connection* connection, const RecordedRequest& request, bool closeAfter);
    void writeAnswer(Connection* connection, const ScriptedAnswer& answer, bool closeAfter);
    // The misbehaving answers; true when `answer` asked for one.
    bool misbehave(Connection* connection, const ScriptedAnswer& answer);
    void adopt(QTcpServer* server);
    [[nodiscard]] ScriptedAnswer answerFor(const RecordedRequest& request) const;

    // An answer kept back, with the connection it is owed on (gone if the client gave up).
    struct Held {
        QString command;
        QPointer<QTcpSocket> socket;
        Connection* connection;
        ScriptedAnswer answer;
        bool closeAfter;
    };

    QTcpServer* m_server;
    bool m_tls = false;
    QList<RecordedRequest> m_requests;
    QList<Held> m_held;
    QHash<QString, ScriptedAnswer> m_byPath;
    QHash<QString, ScriptedAnswer> m_byCommand;
    ScriptedAnswer m_defaultAnswer;
    Handler m_handler;
};
