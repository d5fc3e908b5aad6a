/*
 * Turns start arguments into a checked request of links and an optional notification, and converts
 * that request to JSON and back. fromArguments() and fromJson() both parse every link and put the
 * notification through isPushPayload(), so JSON input meets the same checks as the command line.
 * One bad part refuses the whole request.
 */
#include "core/LaunchRequest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString kLinks = QStringLiteral("links");
const QString kNotification = QStringLiteral("notification");

// Returns false so that a bool function can report and leave in one statement; `error` may be
// null.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isTextOrNumber(const QJsonValue& value)
{
    return value.isString() || value.isDouble();
}

std::optional<QJsonObject> readPayloadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot read the notification file %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // Asks for one byte more than the limit, which reveals an oversized file without loading all
    // of it.
    const QByteArray bytes = file.read(LaunchRequest::kMaxPayloadBytes + 1);
    if (bytes.size() > LaunchRequest::kMaxPayloadBytes) {
        fail(error,
            QStringLiteral("the notification file %1 is larger than %2 bytes")
                .arg(path)
                .arg(LaunchRequest::kMaxPayloadBytes));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, QStringLiteral("the notification file %1 holds no JSON object").arg(path));
        return std::nullopt;
    }
    QString reason;
    if (!LaunchRequest::isPushPayload(document.object(), &reason)) {
        fail(error, QStringLiteral("the notification file %1: %2").arg(path, reason));
        return std::nullopt;
    }
    return document.object();
}

} // namespace

// Checks only the fields listed for the payload's type; other fields pass unexamined. Required
// ones must be present as text or a number, so an id may be 7 or "7".
bool LaunchRequest::isPushPayload(const QJsonObject& payload, QString* error)
{
    const QJsonValue apsValue = payload.value(QLatin1String("aps"));
    if (!apsValue.isObject())
        return fail(error, QStringLiteral("no \"aps\" object"));
    const QJsonObject aps = apsValue.toObject();
    const QJsonValue type = aps.value(QLatin1String("type"));
    QStringList required;
    QStringList optional;
    // A missing "type" equals neither string and ends in the refusal below.
    if (type == QJsonValue(QStringLiteral("ep"))) {
        required = { QStringLiteral("id"), QStringLiteral("animeID") };
        optional = { QStringLiteral("animeName"), QStringLiteral("epName"), QStringLiteral("image170"),
            QStringLiteral("hdURl"), QStringLiteral("sdURl"), QStringLiteral("otherURL") };
    } else if (type == QJsonValue(QStringLiteral("news"))) {
        required = { QStringLiteral("newsID") };
        optional = { QStringLiteral("newsTitle") };
    } else {
        return fail(error, QStringLiteral("\"aps\".\"type\" must be \"ep\" or \"news\""));
    }
    for (const QString& field : required) {
        if (!isTextOrNumber(aps.value(field)))
            return fail(error, QStringLiteral("\"aps\" lacks \"%1\" (text or a number)").arg(field));
    }
    for (const QString& field : optional) {
        // An optional field may be absent, but one that is present with null or an object is
        // refused.
        if (aps.contains(field) && !isTextOrNumber(aps.value(field)))
            return fail(error, QStringLiteral("\"aps\".\"%1\" is neither text nor a number").arg(field));
    }
    return true;
}

// Links keep the order of the arguments. An empty `notifyFile` means no notification was asked
// for.
std::optional<LaunchRequest> LaunchRequest::fromArguments(
    const QStringList& positional, const QString& notifyFile, QString* error)
{
    LaunchRequest request;
    for (const QString& argument : positional) {
        QString reason;
        const std::optional<TavloraLink> link = TavloraLink::parse(argument, &reason);
        if (!link) {
            fail(error, QStringLiteral("refused \"%1\": %2").arg(argument, reason));
            return std::nullopt;
        }
        request.links.append(*link);
    }
    if (!notifyFile.isEmpty()) {
        const std::optional<QJsonObject> payload = readPayloadFile(notifyFile, error);
        if (!payload)
            return std::nullopt;
        request.notification = *payload;
    }
    return request;
}

QJsonObject LaunchRequest::toJson() const
{
    QJsonArray links;
    for (const TavloraLink& link : this->links)
        links.append(link.toString());
    QJsonObject json { { kLinks, links } };
    // An empty object stands for no notification. That is unambiguous because an accepted payload
    // holds at least "aps".
    if (!notification.isEmpty())
        json.insert(kNotification, notification);
    return json;
}

// Missing links read as an empty list. The notification is tested by the presence of its key, so
// one that is not an object becomes empty and is refused for lacking "aps" instead of being
// skipped.
std::optional<LaunchRequest> LaunchRequest::fromJson(const QJsonObject& json, QString* error)
{
    LaunchRequest request;
    for (const QJsonValue& value : json.value(kLinks).toArray()) {
        const std::optional<TavloraLink> link = TavloraLink::parse(value.toString(), error);
        if (!link)
            return std::nullopt;
        request.links.append(*link);
    }
    if (json.contains(kNotification)) {
        const QJsonObject payload = json.value(kNotification).toObject();
        if (!isPushPayload(payload, error))
            return std::nullopt;
        request.notification = payload;
    }
    return request;
}
