/*
 * Accepts HTTP connections, parses each complete request out of the bytes received, records it and
 * writes back the answer the test has scripted. Bytes collect in a per-connection buffer;
 * process() cuts requests from it one at a time, answer() picks the reply and writes it at once,
 * after a delay, or when release() is called. A connection marked busy keeps later requests in its
 * buffer until the current answer is out, and one marked closing is not parsed again. Everything
 * runs on the event loop, so a test has to keep it turning, for example through waitForRequests().
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <sys/socket.h>

namespace {

// Both the size of one piece of a huge body and the unsent backlog above which no further piece is
// queued.
constexpr qint64 kChunk = 1024 * 1024;
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

// Statuses not listed still get a phrase, so the status line keeps its three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// key=value parameters of a header such as Content-Disposition or Content-Type.
QHash<QByteArray, QByteArray> headerParameters(const QByteArray& value)
{
    QHash<QByteArray, QByteArray> parameters;
    const QList<QByteArray> pieces = value.split(';');
    // Piece 0 is the main value, so it is skipped: form-data; name="a"; filename="x.png" gives
    // name = a and filename = x.png.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces.at(i).trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            continue;
        QByteArray v = piece.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        parameters.insert(piece.left(eq).trimmed().toLower(), v);
    }
    return parameters;
}

// Drops the parameters and the case: "Text/HTML; charset=utf-8" gives "text/html".
QByteArray mediaType(const QByteArray& contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return contentType.left(semicolon < 0 ? contentType.size() : semicolon).trimmed().toLower();
}

// Keeps order and duplicates, which a map would lose: "a=1&b&c=x%20y" gives a = "1", b = "" and c
// = "x y".
QList<QPair<QString, QString>> decodeForm(const QByteArray& body)
{
    // Strict decoding: only %XX sequences; a '+' stays a '+' so that a client writing blanks
    // as '+' shows up in the assertions.
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        pairs.append({ QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value) });
    }
    return pairs;
}

// Walks from delimiter to delimiter; what lies between two of them is one part, its headers
// separated from its data by a blank line. Stops at the closing delimiter, or when no further
// delimiter follows, in which case the unfinished part is left out.
QList<RecordedRequest::Part> decodeMultipart(const QByteArray& body, const QByteArray& boundary)
{
    QList<RecordedRequest::Part> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray segment = body.mid(pos, next - pos);
        const qsizetype headerEnd = segment.indexOf("\r\n\r\n");
        RecordedRequest::Part part;
        const QByteArray headerBlock = headerEnd < 0 ? segment : segment.left(headerEnd);
        part.data = headerEnd < 0 ? QByteArray() : segment.mid(headerEnd + 4);
        // Trimming below also removes the carriage return that splitting at the line feed leaves
        // behind.
        for (const QByteArray& line : headerBlock.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                const auto parameters = headerParameters(value);
                part.name = QString::fromUtf8(parameters.value("name"));
                part.fileName = QString::fromUtf8(parameters.value("filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        parts.append(part);
        // Steps over the line break only, so that the loop starts again exactly on the next
        // delimiter.
        pos = next + 2;
    }
    return parts;
}

} // namespace

// The first header of that name wins, whatever its case. A missing header and an empty one both
// give an empty array.
QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Looks through the urlencoded pairs first and then the multipart fields, passing over parts that
// carry a file name. No value means the field is absent, whereas an empty string means it was sent
// empty.
std::optional<QString> RecordedRequest::formValue(const QString& name) const
{
    for (const auto& [key, value] : form) {
        if (key == name)
            return value;
    }
    for (const Part& part : parts) {
        if (part.name == name && part.fileName.isEmpty())
            return QString::fromUtf8(part.data);
    }
    return std::nullopt;
}

// Reads the urlencoded pairs, in the order sent; multipart fields are not consulted.
QStringList RecordedRequest::formValues(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : form) {
        if (key == name)
            values.append(value);
    }
    return values;
}

// Repeated names stay repeated, and file parts are included, unlike in formValue().
QStringList RecordedRequest::formNames() const
{
    QStringList names;
    for (const auto& pair : form)
        names.append(pair.first);
    for (const Part& part : parts)
        names.append(part.name);
    return names;
}

// Empty when the request has no such field, which answerFor() takes as a sign to look at the path
// instead.
QString RecordedRequest::command() const
{
    return formValue(QStringLiteral("command")).value_or(QString());
}

ScriptedAnswer ScriptedAnswer::json(const QByteArray& body, int status)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

ScriptedAnswer ScriptedAnswer::json(const QJsonObject& body, int status)
{
    return json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

ScriptedAnswer ScriptedAnswer::withType(const QByteArray& contentType, const QByteArray& body, int status)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.contentType = contentType;
    answer.body = body;
    return answer;
}

// What the server remembers about one client. The socket's signal handlers share ownership of it,
// so it lives until the socket is destroyed; code that keeps the bare pointer has to tie itself to
// the socket.
struct TestHttpServer::Connection {
    QTcpSocket* socket = nullptr;
    // Received bytes not yet cut into requests: perhaps part of one, perhaps several sent back to
    // back.
    QByteArray buffer;
    bool busy = false; // an answer is being prepared or streamed; later requests wait
    // Set once the last answer on this connection has begun; process() then stops reading
    // requests.
    bool closing = false;
    qint64 fillerLeft = 0; // bytes of a huge body still to write
    bool closeAfterFiller = false;
    QByteArray dripping; // a dripped answer's bytes still to send
};

// The server already listens on a free loopback port when the constructor returns.
TestHttpServer::TestHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(nullptr)
{
    adopt(new QTcpServer(this));
    listen();
}

void TestHttpServer::adopt(QTcpServer* server)
{
    // Accepted sockets are children of their server, so replacing it also ends the connections it
    // had. On the first call the pointer is null and deleting it does nothing.
    delete m_server;
    m_server = server;
    // A TLS server hands a connection over once its handshake is done.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::onNewConnection);
}

// Starts over with a new plain server, so an earlier port and URLs built from it no longer apply.
// Port 0 lets the system choose.
bool TestHttpServer::listen(const QHostAddress& address, quint16 port)
{
    m_tls = false;
    adopt(new QTcpServer(this));
    return m_server->listen(address, port);
}

bool TestHttpServer::listenTls(const QHostAddress& address, const QSslCertificate& certificate, const QSslKey& key)
{
    auto* server = new QSslServer(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    // The client is not asked for a certificate of its own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    // url() reads this flag to choose the scheme.
    m_tls = true;
    adopt(server);
    return m_server->listen(address, 0);
}

TestHttpServer::~TestHttpServer() = default;

// Keeps the current port when already listening, so calling it again is harmless.
bool TestHttpServer::listen()
{
    if (m_server->isListening())
        return true;
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool TestHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

// Both "news" and "/news" give the same URL. The path is filled in last so that a percent sequence
// in it, such as %20, is not mistaken for a placeholder.
QUrl TestHttpServer::url(const QString& path) const
{
    const QString absolute = path.startsWith(u'/') ? path : QStringLiteral("/") + path;
    return QUrl(QStringLiteral("%1://%2:%3%4")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"),
                        m_server->serverAddress().toString())
                    .arg(port())
                    .arg(absolute));
}

// Clears the scripts, the log and the held answers, but leaves the listening port and open
// connections alone. A connection whose held answer is dropped here stays busy and gets no reply.
void TestHttpServer::reset()
{
    m_byPath.clear();
    m_byCommand.clear();
    m_defaultAnswer = ScriptedAnswer();
    m_handler = nullptr;
    m_requests.clear();
    m_held.clear();
}

QList<RecordedRequest> TestHttpServer::requestsFor(const QString& command) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : m_requests) {
        if (request.command() == command)
            matching.append(request);
    }
    return matching;
}

// Pass an earlier request count to see what came afterwards: with 3 requests recorded, from = 2
// gives the last one's command. A negative start counts as 0, and one past the end gives an empty
// list.
QStringList TestHttpServer::commands(qsizetype from) const
{
    QStringList names;
    for (qsizetype i = std::max<qsizetype>(0, from); i < m_requests.size(); ++i)
        names.append(m_requests.at(i).command());
    return names;
}

// Lets go of the oldest held answer for the command. Also true when the client has gone meanwhile:
// the entry is used up although nothing is written.
bool TestHttpServer::release(const QString& command)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).command != command)
            continue;
        const Held held = m_held.takeAt(i);
        // The connection lives as long as its socket.
        if (held.socket)
            writeAnswer(held.connection, held.answer, held.closeAfter);
        return true;
    }
    return false;
}

// Counts everything recorded since the last reset(), not just new arrivals, and runs the event
// loop meanwhile so that the server can do its work.
bool TestHttpServer::waitForRequests(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void TestHttpServer::settle(int ms)
{
    QTest::qWait(ms);
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        // Capturing the shared pointer keeps the connection's state alive exactly as long as the
        // handlers on this socket.
        connect(socket, &QTcpSocket::readyRead, socket, [this, connection] {
            connection->buffer.append(connection->socket->readAll());
            process(connection.get());
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [connection] {
            // Stream a huge body in pieces so that the server never holds all of it.
            Connection& c = *connection;
            // Sends the next piece when the backlog has drained to one chunk or less. For a body
            // of 2.5 MiB writeAnswer() queues the first 1 MiB, then this handler adds 1 MiB and
            // finally 0.5 MiB.
            if (c.fillerLeft <= 0 || c.socket->bytesToWrite() > kChunk)
                return;
            const qint64 piece = std::min(kChunk, c.fillerLeft);
            c.fillerLeft -= piece;
            c.socket->write(QByteArray(piece, ' '));
            // Disconnecting waits until the queued bytes are written, so the last piece still goes
            // out.
            if (c.fillerLeft == 0 && c.closeAfterFiller)
                c.socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Nothing leaves the buffer until a request is complete; a partial one is simply parsed again from
// its start when more bytes arrive. The loop goes on to the next buffered request if the answer
// was finished at once.
void TestHttpServer::process(Connection* connection)
{
    while (!connection->busy && !connection->closing) {
        QByteArray& buffer = connection->buffer;
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            // Gives up on a client whose headers reach no end within the limit.
            if (buffer.size() > kMaxHeaderBytes)
                connection->socket->abort();
            return;
        }
        RecordedRequest request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // value() gives an empty array for a missing piece, so a short request line is recorded
        // with empty fields instead of reading out of range.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        const QByteArray version = requestLine.value(2);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
        }

        qsizetype consumed = headerEnd + 4;
        if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
            // Chunked request bodies: <hex size>\r\n<data>\r\n ... 0\r\n\r\n
            qsizetype pos = consumed;
            QByteArray body;
            bool complete = false;
            while (true) {
                const qsizetype lineEnd = buffer.indexOf("\r\n", pos);
                if (lineEnd < 0)
                    break;
                bool ok = false;
                // The size is hexadecimal and may carry an extension after a semicolon: "1a;x=1"
                // means 26 bytes.
                const qint64 size
                    = buffer.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
                if (!ok) {
                    connection->socket->abort();
                    return;
                }
                if (size == 0) {
                    const qsizetype trailerEnd = buffer.indexOf("\r\n\r\n", lineEnd);
                    // Without trailers the body ends in the four bytes right after the 0;
                    // otherwise it ends at the blank line behind the trailers. With neither in the
                    // buffer yet, the request stays incomplete.
                    const qsizetype end = buffer.mid(lineEnd, 4) == "\r\n\r\n" ? lineEnd + 4
                        : trailerEnd >= 0                                      ? trailerEnd + 4
                                                                               : -1;
                    if (end >= 0) {
                        consumed = end;
                        complete = true;
                    }
                    break;
                }
                // Two bytes for the line break after the size and two for the one after the data:
                // "5\r\nhello\r\n" at position 0 has its line end at 1 and needs 10 bytes, and the
                // next chunk starts at 10.
                if (buffer.size() < lineEnd + 2 + size + 2)
                    break;
                body.append(buffer.mid(lineEnd + 2, size));
                pos = lineEnd + 2 + size + 2;
            }
            if (!complete)
                return; // wait for more
            request.body = body;
        } else {
            // A request without this header counts as having an empty body, since the conversion
            // then gives 0.
            const qint64 length = request.header("Content-Length").toLongLong();
            if (buffer.size() < consumed + length)
                return; // wait for the rest of the body
            request.body = buffer.mid(consumed, length);
            consumed += length;
        }
        buffer.remove(0, consumed);

        // The target keeps the raw text while the path is decoded and loses its query:
        // "/a%20b?x=1" gives "/a b".
        const qsizetype question = request.target.indexOf('?');
        request.path
            = QUrl::fromPercentEncoding(question < 0 ? request.target : request.target.left(question));
        const QByteArray contentType = request.header("Content-Type");
        const QByteArray type = mediaType(contentType);
        if (type == "application/x-www-form-urlencoded")
            request.form = decodeForm(request.body);
        else if (type == "multipart/form-data")
            request.parts = decodeMultipart(request.body, headerParameters(contentType).value("boundary"));

        const QByteArray connectionHeader = request.header("Connection").toLower();
        // HTTP/1.0 closes unless asked to keep the connection, later versions the other way round.
        const bool closeAfter = connectionHeader.contains("close")
            || (version == "HTTP/1.0" && !connectionHeader.contains("keep-alive"));

        // Recorded before an answer is chosen, so held, delayed and dropped requests count as
        // well.
        m_requests.append(request);
        emit requestReceived(request);
        // Has to be set before answering: writeAnswer() may clear it within this very call, and
        // setting it afterwards would block the connection for good.
        connection->busy = true;
        answer(connection, request, closeAfter);
    }
}

void TestHttpServer::answer(Connection* connection, const RecordedRequest& request, bool closeAfter)
{
    // The answer is fixed when the request arrives; scripting another one later does not change a
    // held or delayed reply.
    const ScriptedAnswer scripted = answerFor(request);
    if (scripted.held) {
        m_held.append(Held { request.command(), connection->socket, connection, scripted, closeAfter });
        return;
    }
    if (scripted.delayMs <= 0) {
        writeAnswer(connection, scripted, closeAfter);
        return;
    }
    // The socket is the timer's context: a connection the client gave up on answers nothing.
    QTimer::singleShot(scripted.delayMs, connection->socket,
        [this, connection, scripted, closeAfter] { writeAnswer(connection, scripted, closeAfter); });
}

namespace {
// The status line and headers; `length` < 0 declares none.
QByteArray answerHead(const ScriptedAnswer& answer, qint64 length, bool close, const QByteArray& more = {})
{
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    // With no length declared, the client learns the end of the body from the chunking or from the
    // connection closing.
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto& [name, value] : answer.extraHeaders)
        head += name + ": " + value + "\r\n";
    head += more;
    head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    return head;
}

// "hello" becomes "5\r\nhello\r\n". Empty data gives "0\r\n\r\n", which marks the end of a chunked
// body.
QByteArray chunk(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}
} // namespace

// Returns true when it has taken over the answer, and writeAnswer() then writes nothing more. The
// connection is not used for another request afterwards.
bool TestHttpServer::misbehave(Connection* connection, const ScriptedAnswer& answer)
{
    using M = ScriptedAnswer::Misbehaviour;
    if (answer.misbehaviour == M::None)
        return false;
    QTcpSocket* socket = connection->socket;
    connection->closing = true; // whatever comes next on this connection is not read
    const QByteArray head = answerHead(answer, answer.body.size(), true);
    const QByteArray whole = head + answer.body;
    switch (answer.misbehaviour) {
    case M::None:
    case M::StallBeforeStatus:
        break;
    case M::StallAfterHeaders:
        // The headers announce the full body, of which nothing follows, and the connection stays
        // open.
        socket->write(head);
        break;
    case M::Drip: {
        connection->dripping = whole;
        // As a child of the socket the timer ends with it, so a client that leaves early stops the
        // dripping. Ten bytes with dripBytes = 4 go out as 4, 4 and 2.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [connection, socket, timer, bytes = answer.dripBytes] {
            socket->write(connection->dripping.left(bytes));
            connection->dripping.remove(0, bytes);
            if (connection->dripping.isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(answer.dripMs);
        break;
    }
    case M::CloseAfter:
        // The count starts at the status line, so a small value cuts the answer off inside the
        // headers.
        socket->write(whole.left(answer.closeAfterBytes));
        socket->disconnectFromHost();
        break;
    case M::Reset: {
        // No lingering: closing sends a reset instead of the orderly end.
        const linger now { 1, 0 };
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
        break;
    }
    case M::ShortBody:
        // Announces 100 bytes more than it sends and leaves the connection open, so the client
        // keeps waiting for the rest.
        socket->write(answerHead(answer, answer.body.size() + 100, true) + answer.body);
        break;
    case M::EndlessChunked: {
        socket->write(answerHead(answer, -1, true, "Transfer-Encoding: chunked\r\n") + chunk(answer.body));
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] {
            // Skips a tick while a slow reader has a full chunk outstanding, which bounds the
            // memory used. The terminating chunk is not sent.
            if (socket->bytesToWrite() < kChunk)
                socket->write(chunk(QByteArray(256 * 1024, ' ')));
        });
        timer->start(answer.dripMs);
        break;
    }
    }
    return true;
}

// Tries the cases from most to least drastic: drop without a byte, a scripted misbehaviour,
// headers with half a body, a huge body, then the ordinary answer. Of these, the ordinary one
// alone can leave the connection open for another request.
void TestHttpServer::writeAnswer(Connection* connection, const ScriptedAnswer& answer, bool closeAfter)
{
    QTcpSocket* socket = connection->socket;
    if (answer.drop) {
        connection->closing = true;
        socket->abort();
        return;
    }
    if (misbehave(connection, answer))
        return;
    const bool huge = answer.hugeBodyBytes > 0;
    const qint64 length = huge ? answer.hugeBodyBytes : answer.body.size();
    // Without a declared length the closing connection is what marks the end of the body.
    const bool close = closeAfter || !answer.declareLength || answer.dropAfterHeaders;
    socket->write(answerHead(answer, answer.declareLength ? length : -1, close));

    if (answer.dropAfterHeaders) {
        connection->closing = true;
        // A body of 11 bytes is cut to 5.
        socket->write(answer.body.left(answer.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    if (huge) {
        connection->closing = true; // a huge answer is the last one on its connection
        connection->closeAfterFiller = true;
        connection->fillerLeft = answer.hugeBodyBytes;
        // This first write sets off the bytesWritten handler, which sends the remaining pieces.
        const qint64 piece = std::min(kChunk, connection->fillerLeft);
        connection->fillerLeft -= piece;
        socket->write(QByteArray(piece, ' '));
        // The whole body fitted into one piece; the handler finds nothing left to send and would
        // not close the connection.
        if (connection->fillerLeft == 0)
            socket->disconnectFromHost();
        return;
    }
    socket->write(answer.body);
    if (close) {
        connection->closing = true;
        socket->disconnectFromHost();
        return;
    }
    // Clearing this lets process() continue. The queued call below matters for delayed and
    // released answers, where no process() loop is running to pick up the buffered requests.
    connection->busy = false;
    // Requests that arrived while this one was answered.
    QTimer::singleShot(0, socket, [this, connection] { process(connection); });
}

// The handler is asked first and may decline by returning no value; then come the command, the
// decoded path and finally the default. A request whose command is not scripted still gets the
// answer for its path.
ScriptedAnswer TestHttpServer::answerFor(const RecordedRequest& request) const
{
    if (m_handler) {
        if (auto answer = m_handler(request))
            return *answer;
    }
    const QString command = request.command();
    if (!command.isEmpty() && m_byCommand.contains(command))
        return m_byCommand.value(command);
    if (m_byPath.contains(request.path))
        return m_byPath.value(request.path);
    return m_defaultAnswer;
}
