#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

// Turns the content server's video-source answer into its `result` array: the body read as
// ASCII, strict Base64, the container opened with the shared pass phrase, the plaintext parsed
// as JSON. Any failure along the way gives std::nullopt; the caller treats it as "no source".
[[nodiscard]] std::optional<QJsonArray> decryptVideoSource(
    const QByteArray& answerBody, const QString& passphrase);
