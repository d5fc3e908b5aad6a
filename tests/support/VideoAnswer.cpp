/*
 * Builds video source answers for tests: sealed() turns plaintext into Base64 container text, and
 * result() wraps a JSON object in the reply's outer structure.
 */
#include "VideoAnswer.h"

#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace videoAnswer {

QByteArray sealed(const QByteArray& plaintext, const QString& passphrase, int version)
{
    const QByteArray pass = passphrase.toUtf8();
    container::Bytes bytes = container::seal(
        std::span(reinterpret_cast<const std::uint8_t*>(plaintext.constData()), std::size_t(plaintext.size())),
        std::string_view(pass.constData(), std::size_t(pass.size())), version == 2 ? 2 : 3);
    // Relabelled only after sealing, so version 7 gives a complete version 3 container whose first
    // byte says 7.
    if (version != 2 && version != 3)
        bytes.front() = std::uint8_t(version);
    return QByteArray::fromStdString(container::base64Encode(bytes));
}

QByteArray result(const QJsonObject& first)
{
    return QJsonDocument(QJsonObject { { "result", QJsonArray { first } } }).toJson(QJsonDocument::Compact);
}

} // namespace videoAnswer
