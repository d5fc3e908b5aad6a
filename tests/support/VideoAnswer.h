#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The content server's answer to a video source request, made as the server makes it.
namespace videoAnswer {

// The pass phrase the fixtures' configuration holds.
inline const QString kPassphrase = QStringLiteral("test pass phrase");

// The plaintext sealed with the pass phrase in the container of that version, in Base64. A
// version other than 2 or 3 is written into a version 3 container's first byte.
QByteArray sealed(const QByteArray& plaintext, const QString& passphrase = kPassphrase, int version = 3);

// {"result":[first]}, compact.
QByteArray result(const QJsonObject& first);

} // namespace videoAnswer
