#include "settings/ChildrenCode.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <optional>

namespace childrenCode {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Slow enough to make guessing from a copied file costly, quick enough for one tap.
constexpr int kIterations = 100000;
// A stored count above this is not ours: refused rather than left to stall the tap.
constexpr int kMaxIterations = 2000000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

struct Sealed {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

std::optional<Sealed> parse(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char(':'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return std::nullopt;
    bool ok = false;
    Sealed sealed;
    sealed.iterations = parts.at(1).toInt(&ok);
    sealed.salt = QByteArray::fromHex(parts.at(2).toLatin1());
    sealed.digest = QByteArray::fromHex(parts.at(3).toLatin1());
    if (!ok || sealed.iterations <= 0 || sealed.iterations > kMaxIterations || sealed.salt.isEmpty()
        || sealed.digest.size() != kDigestBytes)
        return std::nullopt;
    return sealed;
}

QByteArray derive(const QString& code, const QByteArray& salt, int iterations)
{
    const QByteArray secret = code.toUtf8();
    QByteArray digest(kDigestBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
        reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations, EVP_sha256(),
        kDigestBytes, reinterpret_cast<unsigned char*>(digest.data()));
    // Without a digest nothing can match (and nothing is stored in clear).
    return ok == 1 ? digest : QByteArray();
}

// Takes the same time wherever the first difference is.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return !a.isEmpty() && a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString seal(const QString& code)
{
    std::array<quint32, kSaltBytes / 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    return kScheme + QLatin1Char(':') + QString::number(kIterations) + QLatin1Char(':')
        + QString::fromLatin1(salt.toHex()) + QLatin1Char(':')
        + QString::fromLatin1(derive(code, salt, kIterations).toHex());
}

bool matches(const QString& stored, const QString& typed)
{
    if (const std::optional<Sealed> sealed = parse(stored))
        return sameBytes(derive(typed, sealed->salt, sealed->iterations), sealed->digest);
    return stored == typed;
}

bool isSealed(const QString& stored)
{
    return parse(stored).has_value();
}

} // namespace childrenCode
