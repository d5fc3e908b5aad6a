/*
 * Answers the catalogue's read requests, for the most part by describing a list as an anime::Query
 * that anime::select runs under the filter taken from the request. Lists that differ only in
 * condition or order come from small factories, whose closures are built at registration and run
 * for each request. Conditions added here number their SQL parameters from 3, as 1 and 2 carry the
 * filter. Except for the home feed, answers hold their records under one result key.
 */
#include "CatalogueCommands.h"

#include "AnimeRecords.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "EpisodeRecords.h"
#include "PublicUrls.h"
#include "ServerContext.h"
#include "ServerSettings.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

constexpr int kStripLength = 12;
constexpr int kNewestEpisodes = 20;
constexpr std::size_t kMaxFavoriteIds = 1000;
constexpr std::size_t kMaxGenres = 10;

// Status texts of the catalogue: the ongoing and completed lists select by them.
constexpr std::string_view kOngoing = "مستمر";
constexpr std::string_view kFinished = "مكتمل";

Answer listAnswer(Json records)
{
    return Answer::json(Json::object({ { "result", std::move(records) } }));
}

Json newestEpisodes(Database& db, const CommandRequest& request, const anime::Filter& filter)
{
    // The inner join on age_ratings drops episodes whose title has an age without a row there,
    // even when childrenOnly is off. Each bracket can switch its own test off: with ?1 = 0 the
    // first holds for any title, with ?1 = 1 it needs for_children = 1.
    auto statement = db.prepare("SELECT a.id, a.name, a.status, a.year, a.poster, e.id, e.name, e.picture"
                                " FROM episodes e JOIN anime a ON a.id = e.anime_id"
                                " JOIN age_ratings r ON r.age = a.age"
                                " WHERE (?1 = 0 OR r.for_children = 1) AND (?2 = 1 OR a.hidden = 0)"
                                " ORDER BY e.added_at DESC, e.id DESC LIMIT ?3");
    statement.bind(1, filter.childrenOnly ? 1 : 0).bind(2, filter.includeHidden ? 1 : 0).bind(3, kNewestEpisodes);
    Json records = Json::array();
    while (statement.step()) {
        const std::string picture = statement.text(7);
        records.push_back(Json::object({
            { "id", statement.text(0) },
            { "name", statement.text(1) },
            { "status", statement.text(2) },
            { "year", statement.text(3) },
            { "image", urls::media(request, statement.text(4)) },
            { "epID", statement.text(5) },
            { "epName", statement.text(6) },
            { "image170", episode::smallPicture(request, picture) },
            { "image300", episode::largePicture(request, picture) },
        }));
    }
    return records;
}

Answer homeFeed(const CommandRequest& request, ServerContext& context)
{
    // One filter serves all four lists, so they agree on which titles may be shown. The random
    // strip is drawn anew on each request.
    const auto filter = anime::filterOf(request);
    Json feed = Json::object();
    feed["result"] = anime::select(context.db, request, filter, { .orderBy = "a.added_at DESC, a.id DESC", .limit = kStripLength });
    feed["result2"] = newestEpisodes(context.db, request, filter);
    feed["result3"] = anime::select(context.db, request, filter, { .orderBy = "random()", .limit = kStripLength });
    feed["result4"] = anime::select(context.db, request, filter, { .orderBy = "a.visits DESC, a.id", .limit = kStripLength });
    feed["SettingsResult"] = settings::settingsResult(context.db);
    return Answer::json(feed);
}

// The six lists without a `name` parameter.
CommandHandler fixedList(anime::Query query)
{
    return [query](const CommandRequest& request, ServerContext& context) {
        return listAnswer(anime::select(context.db, request, anime::filterOf(request), query));
    };
}

CommandHandler listByStatus(std::string_view status)
{
    // The status is kept as a view and compared with =, so it must point to text that outlives the
    // router, as the constants above do, and match the stored status exactly.
    return fixedList({ .where = "a.status = ?3", .bindExtra = [status](Statement& s) { s.bind(3, status); } });
}

// The lists narrowed by the `name` value: one column compared with it.
CommandHandler listByName(std::string_view where, std::string_view orderBy)
{
    // Both views are captured without their text being copied, so callers pass string literals.
    // The name below is captured by reference, which holds because the query is used up before
    // this call returns.
    return [where, orderBy](const CommandRequest& request, ServerContext& context) {
        const std::string name = request.text("name");
        anime::Query query { .where = where, .orderBy = orderBy, .bindExtra = [&name](Statement& s) { s.bind(3, name); } };
        return listAnswer(anime::select(context.db, request, anime::filterOf(request), query));
    };
}

// Genre names hold no blanks, so the client's blank-joined selection splits back into names;
// a title is listed when it has every selected genre.
Answer listByGenres(const CommandRequest& request, ServerContext& context)
{
    std::vector<std::string> genres;
    std::istringstream words(request.text("name"));
    for (std::string word; words >> word;) {
        // A repeated genre must go in once: the condition below compares a count of matching rows
        // with the number of names, so Action given twice would ask for 2 where its one row counts
        // 1.
        if (std::find(genres.begin(), genres.end(), word) == genres.end())
            genres.push_back(word);
    }
    if (genres.empty())
        throw BadInput("missing_parameter", "parameter name must name at least one genre");
    if (genres.size() > kMaxGenres)
        throw BadInput("too_many_values", "at most " + std::to_string(kMaxGenres) + " genres can be combined");

    // For Action and Drama this ends in IN (?3, ?4)) = 2, which holds for a title with a row for
    // both. It relies on anime_genres holding a pair of title and genre once. The names are bound
    // and not written into the SQL.
    std::string where = "(SELECT COUNT(*) FROM anime_genres g WHERE g.anime_id = a.id AND g.genre IN (";
    for (std::size_t i = 0; i < genres.size(); ++i)
        where += i == 0 ? "?" + std::to_string(i + 3) : ", ?" + std::to_string(i + 3);
    where += ")) = " + std::to_string(genres.size());
    anime::Query query { .where = where, .bindExtra = [&genres](Statement& s) {
                            for (std::size_t i = 0; i < genres.size(); ++i)
                                s.bind(static_cast<int>(i + 3), genres[i]);
                        } };
    return listAnswer(anime::select(context.db, request, anime::filterOf(request), query));
}

// The filter values: one column of a table, each under its key.
CommandHandler filterValues(std::string sql, std::string key)
{
    return [sql, key](const CommandRequest&, ServerContext& context) {
        auto statement = context.db.prepare(sql);
        Json values = Json::array();
        while (statement.step())
            values.push_back(Json::object({ { key, statement.text(0) } }));
        return listAnswer(std::move(values));
    };
}

Answer favorites(const CommandRequest& request, ServerContext& context)
{
    const auto ids = request.list("favoriteIDs");
    if (ids.size() > kMaxFavoriteIds)
        throw BadInput("too_many_values", "at most " + std::to_string(kMaxFavoriteIds) + " favoriteIDs[] are accepted");
    const auto filter = anime::filterOf(request);
    Json records = Json::array();
    // Answered in the order asked, each id once; ids the server does not know are left out.
    std::vector<std::string> seen;
    for (const auto& id : ids) {
        // The length test leaves at most 15 digits, which fit std::int64_t, so std::stoll below
        // cannot overflow. One malformed entry refuses the whole request, even after good ones.
        if (id.empty() || id.size() > 15 || id.find_first_not_of("0123456789") != std::string::npos)
            throw BadInput("wrong_kind", "favoriteIDs[] must hold whole numbers");
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        seen.push_back(id);
        const std::int64_t value = std::stoll(id);
        // One select per id is what keeps the order asked; a single query over all ids would
        // answer in an order of its own.
        Json one = anime::select(context.db, request, filter,
            { .where = "a.id = ?3", .bindExtra = [value](Statement& s) { s.bind(3, value); } });
        // Empty when the id is unknown or the filter shuts the title out, so the client can get
        // fewer records than it sent ids.
        if (one.size() == 1)
            records.push_back(std::move(one.front()));
    }
    return listAnswer(std::move(records));
}

Answer calendar(const CommandRequest& request, ServerContext& context)
{
    // BETWEEN takes in both ends, so days 1 to 7 are listed, and a title whose day is NULL or
    // outside them is left out.
    return listAnswer(anime::select(context.db, request, anime::filterOf(request),
        { .where = "a.day BETWEEN 1 AND 7", .orderBy = "a.day, a.name, a.id", .withDay = true }));
}

Answer related(const CommandRequest& request, ServerContext& context)
{
    const std::int64_t animeId = request.id("animeID");
    const std::int64_t rootId = request.number("rootID", 0);
    // number() gives 0 both for an absent rootID and for a sent 0, so has() is asked to tell the
    // refused case from the empty answer.
    if (!request.has("rootID"))
        throw BadInput("missing_parameter", "missing parameter rootID");
    // Without this return the query would gather the titles whose related_id is 0 as if they
    // belonged together.
    if (rootId == 0)
        return listAnswer(Json::array());
    return listAnswer(anime::select(context.db, request, anime::filterOf(request),
        { .where = "a.related_id = ?3 AND a.id <> ?4",
            .orderBy = "a.year, a.id",
            .bindExtra = [rootId, animeId](Statement& s) { s.bind(3, rootId).bind(4, animeId); } }));
}

} // namespace

void registerCatalogueCommands(CommandRouter& router)
{
    router.add("getNewEpAndAnime", homeFeed);

    router.add("getAllAnime", fixedList({}));
    // The cast compares ranks as numbers: as text, 8.75 would come before 10 in descending order.
    // Names break ties.
    router.add("getByRank", fixedList({ .orderBy = "CAST(a.rank AS REAL) DESC, a.name" }));
    router.add("getMost", fixedList({ .orderBy = "a.visits DESC, a.name" }));
    router.add("getByContinue", listByStatus(kOngoing));
    router.add("getByFinished", listByStatus(kFinished));
    router.add("getAllMovies", fixedList({ .where = "a.kind = 'movie'" }));
    router.add("getByYear", listByName("a.year = ?3", "a.name, a.id"));
    router.add("getBySeason", listByName("a.season = ?3", "a.year DESC, a.name"));
    router.add("getByAge", listByName("a.age = ?3", "a.name, a.id"));
    router.add("getByGenres", listByGenres);

    router.add("getYears", filterValues("SELECT DISTINCT year FROM anime WHERE hidden = 0 ORDER BY year DESC", "year"));
    router.add("getSeason", filterValues("SELECT name FROM seasons ORDER BY position, name", "name"));
    router.add("getAges", filterValues("SELECT age FROM age_ratings ORDER BY position, age", "age"));
    router.add("getGenres", filterValues("SELECT name FROM genres ORDER BY position, name", "name"));

    router.add("getFavorite", favorites);
    router.add("getAnimeWithDays", calendar);
    router.add("getRelatedAnime", related);
}
