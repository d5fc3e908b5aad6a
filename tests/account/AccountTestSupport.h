#pragma once

#include "ScreenFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QFile>
#include <QTest>

// What the account tests share: answers as bytes, the last alert, the session as stored.
namespace accountTest {

inline QByteArray bytes(const QJsonValue& value)
{
    return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

inline ScriptedAnswer json(const QJsonObject& answer)
{
    return ScriptedAnswer::json(bytes(answer));
}

// "title|message" of the last alert, or empty.
inline QString lastAlert(const RecordingShell& shell)
{
    return shell.alerts.isEmpty() ? QString() : shell.alerts.last().title + QLatin1Char('|') + shell.alerts.last().message;
}

// Waits until `count` requests arrived and the answer of the last was applied (overlay gone).
inline bool answered(ScreenFixture& h, qsizetype count)
{
    return h.server.waitForRequests(count)
        && ScreenFixture::waitFor([&h] { return h.api.inFlight() == 0 && !h.shell.progressVisible(); });
}

} // namespace accountTest
