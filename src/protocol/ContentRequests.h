#pragma once

#include "protocol/Request.h"

#include <QString>
#include <QStringList>

#include <optional>

// One builder per content-server command. `cmode` and `hiddenMode` are the "1"/"0" values a
// screen derives from the preferences; ids are the texts the answers carry.
namespace requests {

// The two qualities a video source comes in.
enum class VideoQuality { High = 1, Standard = 2 };

// Push device token: the registration and the five-day refresh send the same pairs.
[[nodiscard]] Request saveUsersToken(
    const QString& userToken, const QString& userDeviceModel, const QString& userSystem);

// Home feed and its start counter.
[[nodiscard]] Request getNewEpAndAnime(const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request updateAppVisiterCount();

// The anime lists.
[[nodiscard]] Request getAllAnime(const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getByRank(const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getMost(const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getByContinue(const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getByFinished(const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getAllMovies(const QString& cmode, const QString& hiddenMode);
// `name`: a year, a season name, an age rating.
[[nodiscard]] Request getByYear(const QString& name, const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getBySeason(const QString& name, const QString& cmode, const QString& hiddenMode);
[[nodiscard]] Request getByAge(const QString& name, const QString& cmode, const QString& hiddenMode);
// `name`: one genre, or several joined by single blanks.
[[nodiscard]] Request getByGenres(const QString& name, const QString& cmode, const QString& hiddenMode);
// The list a filter picker handed over by its command name (`name` is used by the four filtered
// lists only); nullopt for any other name.
[[nodiscard]] std::optional<Request> animeList(
    const QString& command, const QString& name, const QString& cmode, const QString& hiddenMode);

// The values the filter pickers offer.
[[nodiscard]] Request getGenres();
[[nodiscard]] Request getYears();
[[nodiscard]] Request getSeason();
[[nodiscard]] Request getAges();

// One title: episodes and header, its story, its family of related titles.
[[nodiscard]] Request getAnimeDetails(const QString& animeID);
[[nodiscard]] Request getAnimeMoreDetails(const QString& animeID);
[[nodiscard]] Request getRelatedAnime(
    const QString& animeID, const QString& rootID, const QString& cmode, const QString& hiddenMode);

// Episode screen: the visit counter and the encrypted video source (its answer is raw bytes:
// send it with Api::sendRaw).
[[nodiscard]] Request updateAnimeVisiterCount(const QString& animeID);
[[nodiscard]] Request getVideoURL(const QString& epID, VideoQuality quality);

// Anime records for a set of ids, in the given order (favourites, last seen); an empty list
// sends no `favoriteIDs` pair at all.
[[nodiscard]] Request getFavorite(
    const QStringList& favoriteIDs, const QString& cmode, const QString& hiddenMode);
// The weekly release calendar.
[[nodiscard]] Request getAnimeWithDays(const QString& cmode, const QString& hiddenMode);

// News: the list, one item's content, the item's view counter.
[[nodiscard]] Request getNews();
[[nodiscard]] Request getNewsDetails(const QString& newsID);
[[nodiscard]] Request updateNewsCount(const QString& newsID);

} // namespace requests
