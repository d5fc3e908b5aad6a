#include "core/TavloraLink.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

bool isId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(text).hasMatch();
}

std::optional<TavloraLink> refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

bool TavloraLink::looksLikeLink(const QString& text)
{
    return text.startsWith(QLatin1String(kScheme) + QLatin1Char(':'), Qt::CaseInsensitive);
}

std::optional<TavloraLink> TavloraLink::parse(const QString& text, QString* error)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(error, QStringLiteral("not a valid link (%1)").arg(url.errorString()));
    if (url.scheme() != QLatin1String(kScheme))
        return refuse(error, QStringLiteral("not a %1:// link").arg(QLatin1String(kScheme)));
    if (!url.userInfo().isEmpty() || url.port() != -1 || url.hasFragment())
        return refuse(error, QStringLiteral("a link holds no user, port or fragment"));

    const QString id = url.path(QUrl::FullyDecoded).mid(1);
    if (!url.path().startsWith(QLatin1Char('/')) || !isId(id))
        return refuse(error, QStringLiteral("the link's path must be one id (letters, digits, '-', '_')"));

    TavloraLink link;
    const QString host = url.host();
    if (host == QLatin1String("anime")) {
        if (url.hasQuery())
            return refuse(error, QStringLiteral("a title link takes no query"));
        link.kind = Kind::Title;
        link.animeID = id;
        return link;
    }
    if (host == QLatin1String("episode")) {
        const QUrlQuery query(url);
        const auto items = query.queryItems(QUrl::FullyDecoded);
        if (items.size() != 1 || items.first().first != QLatin1String("animeID")
            || !isId(items.first().second))
            return refuse(error, QStringLiteral("an episode link needs exactly ?animeID=<id>"));
        link.kind = Kind::Episode;
        link.epID = id;
        link.animeID = items.first().second;
        return link;
    }
    return refuse(error, QStringLiteral("unknown link kind \"%1\" (anime or episode)").arg(host));
}

QString TavloraLink::toString() const
{
    if (kind == Kind::Title)
        return QStringLiteral("%1://anime/%2").arg(QLatin1String(kScheme), animeID);
    return QStringLiteral("%1://episode/%2?animeID=%3").arg(QLatin1String(kScheme), epID, animeID);
}
