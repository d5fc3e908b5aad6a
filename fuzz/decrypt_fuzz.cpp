// Fuzzes the video-source answer decoding: arbitrary answer bodies must give a result or
// nothing, never a crash; and any input sealed as a plaintext must decode exactly as a direct
// JSON parse of it would.
#include "episode/VideoSourceDecoder.h"
#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdlib>

namespace {

const QString kPassphrase = QStringLiteral("Tavlora-Pass-16c");

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("tavlora.*=false")); // one line per input otherwise
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)decryptVideoSource(bytes, kPassphrase);

    const container::Bytes sealed = container::seal(std::span(data, size), kPassphrase.toStdString());
    const QByteArray answer = QByteArray::fromStdString(container::base64Encode(sealed));
    const auto decoded = decryptVideoSource(answer, kPassphrase);

    const QJsonDocument direct = QJsonDocument::fromJson(bytes);
    const QJsonValue expected
        = direct.isObject() ? direct.object().value(QLatin1String("result")) : QJsonValue();
    if (expected.isArray())
        check(decoded && *decoded == expected.toArray());
    else
        check(!decoded);
    return 0;
}
