/*
 * Answers the two read-only requests about a single title. Both look the title up first and end
 * with a 404 when the id is unknown, then add its genres as one joined text. The fuller answer
 * also carries the episode list and the settings the client expects beside it. Neither opens a
 * transaction.
 */
#include "DetailsCommands.h"

#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "EpisodeRecords.h"
#include "PublicUrls.h"
#include "ServerContext.h"
#include "ServerSettings.h"

namespace {

// Joins the names with the Arabic comma, in the order of the genres table and not that of the
// title's own list. A title without genres gives empty text.
std::string genresOf(Database& db, std::int64_t animeId)
{
    auto statement = db.prepare("SELECT g.genre FROM anime_genres g JOIN genres n ON n.name = g.genre"
                                " WHERE g.anime_id = ? ORDER BY n.position, g.genre");
    statement.bind(1, animeId);
    std::string genres;
    while (statement.step()) {
        if (!genres.empty())
            genres += "، ";
        genres += statement.text(0);
    }
    return genres;
}

// Being noreturn, it lets callers read the row right after the check without another branch.
[[noreturn]] void unknownTitle()
{
    throw BadInput("not_found", "no title has this animeID", 404);
}

Answer details(const CommandRequest& request, ServerContext& context)
{
    const std::int64_t animeId = request.id("animeID");
    auto title = context.db.prepare(
        "SELECT id, name, status, year, poster, age, rank, related_id, keywords FROM anime WHERE id = ?");
    title.bind(1, animeId);
    if (!title.step())
        unknownTitle();
    // Columns are read by their place in the SELECT, so the two lists must change together.
    // Numbers such as the id go out as strings because text() converts them, and NULL becomes
    // empty text.
    Json detail = Json::object({
        { "id", title.text(0) },
        { "name", title.text(1) },
        { "status", title.text(2) },
        { "year", title.text(3) },
        { "image", urls::media(request, title.text(4)) },
        { "age", title.text(5) },
        { "rank", title.text(6) },
        { "relatedID", title.text(7) },
        { "keywords", title.text(8) },
        { "genres", genresOf(context.db, animeId) },
    });

    // The id settles the order of episodes with equal numbers.
    auto list = context.db.prepare(
        "SELECT id, name, filer, picture, enable_comment FROM episodes WHERE anime_id = ? ORDER BY number, id");
    list.bind(1, animeId);
    Json episodes = Json::array();
    while (list.step()) {
        const std::string picture = list.text(3);
        episodes.push_back(Json::object({
            { "id", list.text(0) },
            { "name", list.text(1) },
            { "filer", list.text(2) },
            { "image170", episode::smallPicture(request, picture) },
            { "image300", episode::largePicture(request, picture) },
            { "enableComment", list.integer(4) != 0 ? "1" : "0" },
        }));
    }

    // The title is wrapped in an array of one, while "result" holds the episodes and is an empty
    // array when there are none.
    return Answer::json(Json::object({
        { "result", std::move(episodes) },
        { "mainResult", Json::array({ std::move(detail) }) },
        { "SettingsResult", settings::settingsResult(context.db) },
    }));
}

Answer moreDetails(const CommandRequest& request, ServerContext& context)
{
    const std::int64_t animeId = request.id("animeID");
    auto title = context.db.prepare("SELECT story FROM anime WHERE id = ?");
    title.bind(1, animeId);
    if (!title.step())
        unknownTitle();
    Json entry = Json::object({ { "genres", genresOf(context.db, animeId) }, { "story", title.text(0) } });
    return Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
}

} // namespace

void registerDetailsCommands(CommandRouter& router)
{
    router.add("getAnimeDetails", details);
    router.add("getAnimeMoreDetails", moreDetails);
}
