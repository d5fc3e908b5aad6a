/*
 * Unwraps a video-source answer layer by layer, from ASCII text through Base64 and the encrypted
 * container to JSON. Each layer runs only if the one before it succeeded, and each failure leaves
 * its own debug line, which tells them apart although the caller gets the same empty result.
 */
#include "episode/VideoSourceDecoder.h"

#include "core/LogCategories.h"
#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <string_view>

namespace {

[[nodiscard]] bool isAscii(const QByteArray& bytes)
{
    // Where char is signed, a byte such as 0xC3 is -61 and would pass a plain comparison with
    // 0x80, hence the cast.
    return std::all_of(
        bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::optional<QJsonArray> decryptVideoSource(const QByteArray& answerBody, const QString& passphrase)
{
    if (!isAscii(answerBody)) {
        qCDebug(lcEpisode) << "video source answer is not ASCII text";
        return std::nullopt;
    }
    const auto container = container::base64DecodeStrict(
        std::string_view(answerBody.constData(), static_cast<std::size_t>(answerBody.size())));
    if (!container) {
        qCDebug(lcEpisode) << "video source answer is not strict Base64";
        return std::nullopt;
    }

    const QByteArray passphraseUtf8 = passphrase.toUtf8();
    const auto opened = container::open(*container,
        std::string_view(passphraseUtf8.constData(), static_cast<std::size_t>(passphraseUtf8.size())));
    if (!opened.plaintext) {
        // The code and description are for whoever runs the server; the user only sees that
        // no source came back.
        qCDebug(lcEpisode) << "video source container did not open:" << opened.error.code
                           << opened.error.description.c_str();
        return std::nullopt;
    }

    const auto& plaintext = *opened.plaintext;
    QJsonParseError parseError {};
    // fromRawData does not copy, so the plaintext has to stay alive and unchanged during parsing;
    // `opened` holds it until the function returns.
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(plaintext.data()),
                                      static_cast<qsizetype>(plaintext.size())),
            &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcEpisode) << "video source plaintext is not a JSON object";
        return std::nullopt;
    }
    // A missing key yields an undefined value, so the array check covers both absence and a wrong
    // type. An empty array passes.
    const QJsonValue result = document.object().value(QLatin1String("result"));
    if (!result.isArray()) {
        qCDebug(lcEpisode) << "video source plaintext has no result array";
        return std::nullopt;
    }
    return result.toArray();
}
