/*
 * Turns typed arguments into content-server requests, which the caller then hands to Api for
 * sending. Each builder ends in content(), which sets the command and the server; lists that
 * depend on the two mode values go through catalogue() first, and the filtered ones through
 * namedList() before that. animeList() is the way in for callers that hold the command as text,
 * and it picks one of the other builders at run time. Arguments are not validated, and the only
 * lasting data are two constant lookup tables.
 */
#include "protocol/ContentRequests.h"

#include "protocol/Commands.h"

#include <QHash>

namespace requests {

namespace {

// The default empty map serves commands without arguments, such as getNews(), whose one pair is
// then the command.
Request content(const char* command, QVariantMap params = {})
{
    params.insert(QStringLiteral("command"), QString::fromLatin1(command));
    return { Api::Server::Content, std::move(params) };
}

// Catalogue requests carry the children-mode and hidden-mode values.
Request catalogue(
    const char* command, const QString& cmode, const QString& hiddenMode, QVariantMap params = {})
{
    // Set after the caller's own entries, so these values replace a "cmode" or "hiddenMode"
    // already in the map.
    params.insert(QStringLiteral("cmode"), cmode);
    params.insert(QStringLiteral("hiddenMode"), hiddenMode);
    return content(command, std::move(params));
}

// Whatever the filter is, its value travels under the same key, "name"; the command alone tells
// the server how to read it.
Request namedList(const char* command, const QString& name, const QString& cmode, const QString& hiddenMode)
{
    return catalogue(command, cmode, hiddenMode, { { QStringLiteral("name"), name } });
}

Request byAnime(const char* command, const QString& animeID)
{
    return content(command, { { QStringLiteral("animeID"), animeID } });
}

Request byNews(const char* command, const QString& newsID)
{
    return content(command, { { QStringLiteral("newsID"), newsID } });
}

} // namespace

// The keys differ in case, and capitals sort first: the pairs go out as UserToken, command,
// envType, userDeviceModel, userSystem.
Request saveUsersToken(const QString& userToken, const QString& userDeviceModel, const QString& userSystem)
{
    // envType is 1 for every registration.
    return content(commands::saveUsersToken,
        { { QStringLiteral("UserToken"), userToken }, { QStringLiteral("userDeviceModel"), userDeviceModel },
            { QStringLiteral("userSystem"), userSystem }, { QStringLiteral("envType"), 1 } });
}

Request getNewEpAndAnime(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getNewEpAndAnime, cmode, hiddenMode);
}

Request updateAppVisiterCount()
{
    return content(commands::updateAppVisiterCount);
}

Request getAllAnime(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getAllAnime, cmode, hiddenMode);
}

Request getByRank(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getByRank, cmode, hiddenMode);
}

Request getMost(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getMost, cmode, hiddenMode);
}

Request getByContinue(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getByContinue, cmode, hiddenMode);
}

Request getByFinished(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getByFinished, cmode, hiddenMode);
}

Request getAllMovies(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getAllMovies, cmode, hiddenMode);
}

Request getByYear(const QString& name, const QString& cmode, const QString& hiddenMode)
{
    return namedList(commands::getByYear, name, cmode, hiddenMode);
}

Request getBySeason(const QString& name, const QString& cmode, const QString& hiddenMode)
{
    return namedList(commands::getBySeason, name, cmode, hiddenMode);
}

Request getByAge(const QString& name, const QString& cmode, const QString& hiddenMode)
{
    return namedList(commands::getByAge, name, cmode, hiddenMode);
}

Request getByGenres(const QString& name, const QString& cmode, const QString& hiddenMode)
{
    return namedList(commands::getByGenres, name, cmode, hiddenMode);
}

// Looks the command up in two tables of function pointers and calls the builder found. The match
// is exact and case-sensitive: "getByYear" with the name "2020" gives the same request as
// getByYear("2020", cmode, hiddenMode).
std::optional<Request> animeList(
    const QString& command, const QString& name, const QString& cmode, const QString& hiddenMode)
{
    using Plain = Request (*)(const QString&, const QString&);
    using Named = Request (*)(const QString&, const QString&, const QString&);
    // Built on the first call and reused afterwards. A new list builder can be reached by name
    // only once it has an entry in one of these tables.
    static const QHash<QString, Plain> plain {
        { QString::fromLatin1(commands::getAllAnime), &getAllAnime },
        { QString::fromLatin1(commands::getByRank), &getByRank },
        { QString::fromLatin1(commands::getMost), &getMost },
        { QString::fromLatin1(commands::getByContinue), &getByContinue },
        { QString::fromLatin1(commands::getByFinished), &getByFinished },
        { QString::fromLatin1(commands::getAllMovies), &getAllMovies },
    };
    // A separate table because these builders take a leading `name`, so their pointers have
    // another type.
    static const QHash<QString, Named> named {
        { QString::fromLatin1(commands::getByYear), &getByYear },
        { QString::fromLatin1(commands::getBySeason), &getBySeason },
        { QString::fromLatin1(commands::getByGenres), &getByGenres },
        { QString::fromLatin1(commands::getByAge), &getByAge },
    };
    // value() gives a null pointer for an unknown key, which makes the test fail and lets the
    // search go on. No command is in both tables, so the order of the two lookups does not matter.
    if (const Plain build = plain.value(command))
        return build(cmode, hiddenMode);
    if (const Named build = named.value(command))
        return build(name, cmode, hiddenMode);
    // Real commands end here too when they are in neither table, for example "getGenres", so
    // callers must check the result before using it.
    return std::nullopt;
}

Request getGenres()
{
    return content(commands::getGenres);
}

Request getYears()
{
    return content(commands::getYears);
}

Request getSeason()
{
    return content(commands::getSeason);
}

Request getAges()
{
    return content(commands::getAges);
}

Request getAnimeDetails(const QString& animeID)
{
    return byAnime(commands::getAnimeDetails, animeID);
}

Request getAnimeMoreDetails(const QString& animeID)
{
    return byAnime(commands::getAnimeMoreDetails, animeID);
}

Request getRelatedAnime(
    const QString& animeID, const QString& rootID, const QString& cmode, const QString& hiddenMode)
{
    // With the helpers' additions the pairs go out as animeID, cmode, command, hiddenMode, rootID.
    return catalogue(commands::getRelatedAnime, cmode, hiddenMode,
        { { QStringLiteral("animeID"), animeID }, { QStringLiteral("rootID"), rootID } });
}

Request updateAnimeVisiterCount(const QString& animeID)
{
    return byAnime(commands::updateAnimeVisiterCount, animeID);
}

Request getVideoURL(const QString& epID, VideoQuality quality)
{
    // The cast stores a plain number, one of the value kinds Api accepts for parameters;
    // VideoQuality::High goes out as quality 1.
    return content(commands::getVideoURL,
        { { QStringLiteral("epID"), epID }, { QStringLiteral("quality"), static_cast<int>(quality) } });
}

Request getFavorite(const QStringList& favoriteIDs, const QString& cmode, const QString& hiddenMode)
{
    // The ids stay a string list inside the map, which Api writes as one favoriteIDs[] pair per
    // id. Joining them into one text would send a single pair instead.
    return catalogue(
        commands::getFavorite, cmode, hiddenMode, { { QStringLiteral("favoriteIDs"), favoriteIDs } });
}

Request getAnimeWithDays(const QString& cmode, const QString& hiddenMode)
{
    return catalogue(commands::getAnimeWithDays, cmode, hiddenMode);
}

// The news requests go straight to content() or byNews(), so they carry no mode values and do not
// vary with those settings.
Request getNews()
{
    return content(commands::getNews);
}

Request getNewsDetails(const QString& newsID)
{
    return byNews(commands::getNewsDetails, newsID);
}

// Differs from getNewsDetails() in the command alone; fetching an item's content does not build
// this request, so the caller sends it separately.
Request updateNewsCount(const QString& newsID)
{
    return byNews(commands::updateNewsCount, newsID);
}

} // namespace requests
