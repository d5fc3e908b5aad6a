#include "protocol/Api.h"

#include "core/Config.h"
#include "core/DecimalText.h"
#include "core/LogCategories.h"
#include "protocol/AnswerReader.h"
#include "protocol/Request.h"

#include <QCoreApplication>
#include <QDir>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

namespace {

// Only the unreserved characters of URIs stay literal; everything else, blanks included, is
// %XX over UTF-8, which every form decoder reads back unchanged.
QByteArray formEncode(const QString& text)
{
    // For example, `a b&c` becomes `a%20b%26c`, so a value cannot be taken for a separator between
    // pairs.
    return text.toUtf8().toPercentEncoding();
}

QString scalarText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Handled apart from the default, which would write "true" and "false".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    // Unsigned types have their own branch because a large 64-bit value would turn negative if
    // read as signed.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalText(value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QJsonValue:
        // A JSON value is unpacked into the plain type it holds and sent through the same rules,
        // so a JSON true is written as "1" too.
        return scalarText(value.value<QJsonValue>().toVariant());
    default:
        return value.toString(); // strings; an invalid value gives an empty text
    }
}

// A list value, or nullopt for a single value.
std::optional<QVariantList> listValue(const QVariant& value)
{
    // The type alone decides: a list with one element is still a list, and a text with commas in
    // it is still a single value.
    switch (value.typeId()) {
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QJsonArray:
        return value.value<QJsonArray>().toVariantList();
    default:
        return std::nullopt;
    }
}

// "application/json; charset=utf-8" → "application/json"
QByteArray mediaType(const QByteArray& contentTypeHeader)
{
    // Lower case and without blanks, because isJsonMediaType() compares exactly. A header without
    // a semicolon is used whole, and a missing header gives an empty type, which does not count as
    // JSON.
    const qsizetype semicolon = contentTypeHeader.indexOf(';');
    return contentTypeHeader.left(semicolon < 0 ? contentTypeHeader.size() : semicolon).trimmed().toLower();
}

bool isJsonMediaType(const QByteArray& type)
{
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

// Logs name the server's host only: paths of downloads carry account identifiers.
QString hostOf(const QUrl& url)
{
    // The port is -1 unless the address names one, so a default port is not shown.
    return url.host() + (url.port() >= 0 ? QStringLiteral(":%1").arg(url.port()) : QString());
}

QByteArray quotedHeaderValue(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A quote would end the value early and a line break would start a new header line, so these
    // three are escaped. A file name `a"b.txt` is sent as `"a%22b.txt"`.
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

Api::Api(
    QNetworkAccessManager* network, QUrl contentBase, QUrl communityBase, QUrl communityRoot, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_contentBase(std::move(contentBase))
    , m_communityBase(std::move(communityBase))
    , m_communityRoot(std::move(communityRoot))
{
}

Api::Api(QNetworkAccessManager* network, const Config& config, QObject* parent)
    : Api(network, config.contentBase(), config.communityBase(), config.communityRoot(), parent)
{
    setRequestTimeout(config.requestTimeoutSeconds() * 1000);
}

Api::~Api()
{
    // Abandon what still runs: the handlers may point into objects that are going away too.
    const QSet<QNetworkReply*> replies = std::exchange(m_replies, {});
    // Disconnecting comes first, because abort() makes a reply emit finished(), and that would run
    // the handlers after all. The set was emptied beforehand, so nothing changes it during the
    // loop.
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QUrl Api::baseUrl(Server server) const
{
    return server == Server::Content ? m_contentBase : m_communityBase;
}

QUrl Api::communityFile(const QString& relativePath) const
{
    // Follows the usual rules for relative addresses: below a root ending in `/files/`, `a.png`
    // gives `/files/a.png`, but without the closing slash the last segment is replaced. An
    // absolute address replaces the root entirely.
    return m_communityRoot.resolved(QUrl(relativePath));
}

QByteArray Api::formBody(const QVariantMap& params)
{
    // QMap iterates its QString keys in UTF-16 code-unit order: exactly the order the servers
    // expect ("UserToken" before "command").
    QByteArrayList pairs;
    // With `command` set to "x y" and `ids` to the list 3, 4 the body is
    // `command=x%20y&ids%5B%5D=3&ids%5B%5D=4`.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (const auto list = listValue(it.value())) {
            const QByteArray name = formEncode(it.key() + QStringLiteral("[]"));
            // The name is repeated for each element, in list order. An empty list adds no pair, so
            // its key does not appear in the body.
            for (const QVariant& element : *list)
                pairs.append(name + '=' + formEncode(scalarText(element)));
        } else {
            pairs.append(formEncode(it.key()) + '=' + formEncode(scalarText(it.value())));
        }
    }
    return pairs.join('&');
}

QNetworkRequest Api::makeRequest(const QUrl& url, Server server) const
{
    // Default headers and the default TLS configuration (system trust, host-name check); no
    // answer is ever taken from or stored in a cache.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        server == Server::Content ? QNetworkRequest::UserVerifiedRedirectPolicy
                                  : QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_transferTimeoutMs);
    return request;
}

void Api::allowSameOriginRedirects(QNetworkReply* reply)
{
    const QUrl from = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, from](const QUrl& to) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool sameOrigin = to.scheme() == from.scheme() && to.host() == from.host()
            && to.port(from.scheme() == QLatin1String("https") ? 443 : 80)
                == from.port(from.scheme() == QLatin1String("https") ? 443 : 80);
        if ((status == 307 || status == 308) && sameOrigin) {
            emit reply->redirectAllowed();
            return;
        }
        qCInfo(lcProtocol) << "  redirect" << status << "to" << hostOf(to) << "not followed";
        reply->abort();
    });
}

bool Api::runOnOwnThread(std::function<void()> call)
{
    // False means that the caller is on the right thread and goes on itself. True means that the
    // call has been queued and the caller must return at once; the queued call enters the same
    // method again, this time on this object's thread, where the network manager is used.
    if (QThread::currentThread() == thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void Api::setInFlight(int count)
{
    m_inFlight = count;
    emit inFlightChanged(m_inFlight);
}

void Api::send(Server server, const QVariantMap& params, QObject* context, JsonHandler onSuccess,
    FailureHandler onFailure)
{
    // The handlers are wrapped into a completion for post(), which knows nothing of JSON.
    // sendRaw() differs only in the delivery function it wraps.
    post(server, params, context,
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
            const Outcome& outcome, const QString&) { deliverJson(outcome, onSuccess, onFailure); });
}

void Api::sendRaw(Server server, const QVariantMap& params, QObject* context, BytesHandler onSuccess,
    FailureHandler onFailure)
{
    post(server, params, context,
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
            const Outcome& outcome, const QString&) { deliverBytes(outcome, onSuccess, onFailure); });
}

void Api::send(
    const requests::Request& request, QObject* context, JsonHandler onSuccess, FailureHandler onFailure)
{
    send(request.server, request.params, context, std::move(onSuccess), std::move(onFailure));
}

void Api::sendRaw(
    const requests::Request& request, QObject* context, BytesHandler onSuccess, FailureHandler onFailure)
{
    sendRaw(request.server, request.params, context, std::move(onSuccess), std::move(onFailure));
}

void Api::post(Server server, const QVariantMap& params, QObject* context, Completion complete)
{
    if (runOnOwnThread([this, server, params, context, guard = QPointer(context), complete]() mutable {
            if (!context || guard)
                post(server, params, guard.data(), std::move(complete));
        }))
        return;

    QNetworkRequest request = makeRequest(baseUrl(server), server);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    const QString command = params.value(QStringLiteral("command")).toString();
    QNetworkReply* reply = m_network->post(request, formBody(params));
    if (server == Server::Content)
        allowSameOriginRedirects(reply);
    track(reply, context, command.isEmpty() ? QStringLiteral("POST") : command, nullptr, std::move(complete));
}

void Api::getJson(const QUrl& url, QObject* context, JsonHandler onSuccess, FailureHandler onFailure)
{
    if (runOnOwnThread([=, this, guard = QPointer(context)] {
            if (!context || guard)
                getJson(url, guard.data(), onSuccess, onFailure);
        }))
        return;

    // Both GETs are of the community root.
    QNetworkReply* reply = m_network->get(makeRequest(url, Server::Community));
    track(reply, context, QStringLiteral("GET ") + url.fileName(), nullptr,
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
            const Outcome& outcome, const QString&) { deliverJson(outcome, onSuccess, onFailure); });
}

void Api::upload(Server server, const QList<FilePart>& parts, QObject* context, BytesHandler onSuccess,
    FailureHandler onFailure)
{
    if (runOnOwnThread([=, this, guard = QPointer(context)] {
            if (!context || guard)
                upload(server, parts, guard.data(), onSuccess, onFailure);
        }))
        return;

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QString label = QStringLiteral("upload");
    for (const FilePart& part : parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quotedHeaderValue(part.name);
        if (!part.fileName.isEmpty()) {
            disposition += "; filename=" + quotedHeaderValue(part.fileName);
            const QString type
                = part.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : part.contentType;
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, type.toUtf8());
        }
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        httpPart.setBody(part.data);
        multiPart->append(httpPart);
        if (part.name == QLatin1String("command") && part.fileName.isEmpty())
            label = QString::fromUtf8(part.data);
    }
    QNetworkReply* reply = m_network->post(makeRequest(baseUrl(server), server), multiPart);
    multiPart->setParent(reply);
    if (server == Server::Content)
        allowSameOriginRedirects(reply);
    track(reply, context, label, nullptr,
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
            const Outcome& outcome, const QString&) { deliverBytes(outcome, onSuccess, onFailure); });
}

void Api::upload(
    const requests::Upload& upload, QObject* context, BytesHandler onSuccess, FailureHandler onFailure)
{
    // The parameter hides the method of the same name, hence the explicit `this->`.
    this->upload(upload.server, upload.parts, context, std::move(onSuccess), std::move(onFailure));
}

void Api::download(const QUrl& url, QObject* context, DownloadHandler onSuccess, FailureHandler onFailure)
{
    if (runOnOwnThread([=, this, guard = QPointer(context)] {
            if (!context || guard)
                download(url, guard.data(), onSuccess, onFailure);
        }))
        return;

    auto sink
        = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tavlora-download-XXXXXX"));
    if (!sink->open()) {
        // Fail the same way a network failure does: later, on the main thread, exactly once.
        qCWarning(lcProtocol) << "download: cannot create a temporary file:" << sink->errorString();
        const QString reason = QStringLiteral("cannot create a temporary file");
        QMetaObject::invokeMethod(
            this,
            [onFailure, reason, context, guard = QPointer(context)] {
                if ((!context || guard) && onFailure)
                    onFailure(reason);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkReply* reply = m_network->get(makeRequest(url, Server::Community));
    track(reply, context, QStringLiteral("download from ") + hostOf(url), std::move(sink),
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
            const Outcome& outcome, const QString& path) {
            if (!outcome.failure.isEmpty()) {
                if (onFailure)
                    onFailure(outcome.failure);
            } else if (onSuccess) {
                onSuccess(path, outcome.status);
            }
        });
}

void Api::deliverJson(const Outcome& outcome, const JsonHandler& onSuccess, const FailureHandler& onFailure)
{
    QString failure = outcome.failure;
    std::optional<QJsonObject> answer;
    // A 2xx answer can still be something else, such as an HTML page. The type is checked before
    // the body is parsed, and each check is skipped once a failure is known, so the first reason
    // is the one reported.
    if (failure.isEmpty() && !isJsonMediaType(outcome.contentType))
        failure
            = QStringLiteral("answer content type is not JSON: ") + QString::fromLatin1(outcome.contentType);
    if (failure.isEmpty()) {
        answer = answer::parseObject(outcome.body);
        if (!answer)
            failure = QStringLiteral("answer is not a JSON object");
    }
    if (!failure.isEmpty()) {
        // Transfer failures were logged in track(); only those found here still need a line.
        if (outcome.failure.isEmpty())
            qCInfo(lcProtocol) << "  rejected:" << failure;
        if (onFailure)
            onFailure(failure);
        return;
    }
    if (onSuccess)
        onSuccess(*answer);
}

void Api::deliverBytes(const Outcome& outcome, const BytesHandler& onSuccess, const FailureHandler& onFailure)
{
    // Unlike deliverJson(), this looks neither at the content type nor at the body, so an empty
    // answer is a success with no bytes.
    if (!outcome.failure.isEmpty()) {
        if (onFailure)
            onFailure(outcome.failure);
    } else if (onSuccess) {
        onSuccess(outcome.body);
    }
}

void Api::track(QNetworkReply* reply, QObject* context, const QString& label,
    std::unique_ptr<QTemporaryFile> sink, Completion complete)
{
    struct State {
        QPointer<QObject> context;
        bool guarded = false;
        QString label;
        std::unique_ptr<QTemporaryFile> sink;
        QByteArray body;
        qint64 received = 0;
        QString abortReason; // set when we cut the transfer ourselves
        bool done = false;
        Completion complete;
    };
    auto state = std::make_shared<State>();
    state->context = context;
    state->guarded = context != nullptr;
    state->label = label;
    state->sink = std::move(sink);
    state->complete = std::move(complete);

    m_replies.insert(reply);
    setInFlight(m_inFlight + 1);
    qCDebug(lcProtocol) << "start" << label;

    const auto cut = [reply, state](const QString& reason) {
        if (!state->abortReason.isEmpty() || state->done)
            return;
        state->abortReason = reason;
        reply->abort(); // finishes the reply; completion runs from finished()
    };
    const auto take = [reply, state, cut] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty() || !state->abortReason.isEmpty())
            return;
        state->received += chunk.size();
        if (state->received > kMaxAnswerBytes) {
            cut(QStringLiteral("answer larger than %1 bytes").arg(kMaxAnswerBytes));
            return;
        }
        if (!state->sink) {
            state->body.append(chunk);
        } else if (state->sink->write(chunk) != chunk.size()) {
            cut(QStringLiteral("cannot write the download: ") + state->sink->errorString());
        }
    };

    // A declared length above the cap ends the transfer before the body arrives.
    connect(reply, &QNetworkReply::downloadProgress, this, [cut](qint64 received, qint64 total) {
        if (total > kMaxAnswerBytes || received > kMaxAnswerBytes)
            cut(QStringLiteral("answer larger than %1 bytes").arg(kMaxAnswerBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, take);
    // A command answer has its deadline; a download only the transfer time-out and the cap.
    // The timer goes with the reply: a pending single-shot timer would outlive every answer by
    // the whole deadline.
    if (!state->sink && m_requestTimeoutMs > 0) {
        auto* deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, reply, [cut, seconds = m_requestTimeoutMs / 1000.0] {
            cut(QStringLiteral("no complete answer within %1 s").arg(seconds));
        });
        deadline->start(m_requestTimeoutMs);
    }
    // The screen that asked went away: nothing will apply the answer, so stop the exchange.
    if (context) {
        connect(context, &QObject::destroyed, reply, [state, cut] {
            state->context = nullptr;
            cut(QStringLiteral("its screen went away"));
        });
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply, state, take] {
        if (state->done)
            return;
        if (state->abortReason.isEmpty() && reply->isOpen())
            take(); // whatever is still buffered (nothing after a refused redirect)
        state->done = true;
        m_replies.remove(reply);
        reply->deleteLater();

        Outcome outcome;
        outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome.contentType = mediaType(reply->rawHeader("Content-Type"));
        if (!state->abortReason.isEmpty())
            outcome.failure = state->abortReason;
        else if (outcome.status < 200 || outcome.status > 299)
            outcome.failure = outcome.status != 0 ? QStringLiteral("HTTP status %1").arg(outcome.status)
                                                  : reply->errorString();
        else if (reply->error() != QNetworkReply::NoError)
            outcome.failure = reply->errorString();
        if (outcome.failure.isEmpty())
            outcome.body = std::move(state->body);

        QString path;
        if (state->sink) {
            state->sink->flush();
            path = state->sink->fileName();
            state->sink->close(); // closed but kept: the handler may move it
        }

        if (outcome.failure.isEmpty())
            qCDebug(lcProtocol) << "done" << state->label << "status" << outcome.status << "bytes"
                                << state->received;
        else
            qCInfo(lcProtocol) << "failed" << state->label << "-" << outcome.failure;

        // The indicator goes off before the answer is applied.
        setInFlight(m_inFlight - 1);

        if (state->guarded && !state->context) {
            qCDebug(lcProtocol) << "  no handler:" << state->label << "outlived its screen";
        } else {
            const Completion complete = std::move(state->complete);
            complete(outcome, path);
        }
        state->complete = nullptr;
        state->sink.reset(); // removes the temporary file unless the handler moved it
    });

    // The network manager starts an HTTP request at the next turn of the event loop. Started
    // here, the network thread looks up the host and opens the connection (and its TLS session)
    // while the caller goes on; the request's body and the answer still pass through the event
    // loop as always.
    const QString scheme = reply->url().scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
}
