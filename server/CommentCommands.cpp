/*
 * Serves the comments of episodes and titles page by page, and the comment rules. Both lists run
 * through one function, told apart by the kind stored with a comment and by the parameter that
 * carries the target's id. Parameters are checked before the query is built, and one ordered,
 * limited select fills the answer.
 */
#include "CommentCommands.h"

#include "Accounts.h"
#include "ArabicTime.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "ServerContext.h"
#include "ServerSettings.h"

#include <ctime>

namespace {

// The client's offset counts comments, not pages: the third page starts at offset 40.
constexpr int kPageSize = 20;

// Each order ends in c.id, so comments with equal likes and times keep one fixed order, and pages
// over unchanged data neither repeat nor skip any.
std::string_view orderClause(std::int64_t orderBy)
{
    switch (orderBy) {
    case 1: return "c.likes DESC, c.created_at DESC, c.id DESC"; // most liked
    case 2: return "c.created_at ASC, c.id ASC"; // oldest
    case 3: return "c.created_at DESC, c.id DESC"; // newest
    default: throw BadInput("wrong_kind", "parameter orderBy must be 1, 2 or 3");
    }
}

Answer page(const CommandRequest& request, ServerContext& context, std::string_view kind, const std::string& idParameter)
{
    const std::int64_t targetId = request.id(idParameter);
    const std::int64_t offset = request.number("offset", 0);
    const std::string_view order = orderClause(request.number("orderBy", 3));

    // The inner join leaves out comments whose writer has no row in users.
    std::string sql = "SELECT c.id, c.user_id, u.username, c.content, c.created_at, c.likes, c.dislikes, u.is_admin,"
                      " u.picture"
                      " FROM comments c JOIN users u ON u.id = c.user_id"
                      " WHERE c.kind = ? AND c.target_id = ? ORDER BY ";
    // An ORDER BY expression cannot be a bound parameter, so it is joined into the text;
    // orderClause returns only its own literals and throws for other numbers.
    sql += order;
    sql += " LIMIT ? OFFSET ?";
    auto statement = context.db.prepare(sql);
    statement.bind(1, kind).bind(2, targetId).bind(3, kPageSize).bind(4, offset);

    // Taken once, so all times on the page count from the same moment.
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    Json comments = Json::array();
    while (statement.step()) {
        comments.push_back(Json::object({
            { "id", statement.text(0) },
            { "userID", statement.text(1) },
            { "username", statement.text(2) },
            { "content", statement.text(3) },
            { "time", arabic_time::commentTime(statement.integer(4), now) },
            { "likes", statement.text(5) },
            { "dislikes", statement.text(6) },
            { "isAdmin", statement.integer(7) != 0 ? "1" : "0" },
            { "profilePicture", accounts::pictureUrl(request, statement.text(8)) },
        }));
    }
    return Answer::json(Json::object({ { "result", std::move(comments) } }));
}

Answer rules(const CommandRequest&, ServerContext& context)
{
    // Only the exact value "1" reads as enabled; title and message are sent either way.
    Json entry = Json::object({
        { "status", settings::read(context.db, "rules.enabled") == "1" ? "true" : "false" },
        { "title", settings::read(context.db, "rules.title") },
        { "message", settings::read(context.db, "rules.message") },
    });
    return Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
}

} // namespace

void registerCommentCommands(CommandRouter& router)
{
    router.add("getComments", [](const CommandRequest& request, ServerContext& context) {
        return page(request, context, "episode", "epID");
    });
    router.add("getAnimeComments", [](const CommandRequest& request, ServerContext& context) {
        return page(request, context, "anime", "animeID");
    });
    router.add("getCommentsRuls", rules);
}
