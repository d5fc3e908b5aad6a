/*
 * Answers three news commands from the news table and registers each under the name clients send.
 * The list and the single item share one record builder, and the third command raises a view
 * counter. An id that matches no row ends in a 404 BadInput.
 */
#include "NewsCommands.h"

#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "PublicUrls.h"
#include "ServerContext.h"

namespace {

// Reads the columns by position, so both SELECT statements must keep the order id, title, image,
// content, views.
Json newsRecord(const Statement& row, const CommandRequest& request)
{
    return Json::object({
        { "id", row.text(0) },
        { "title", row.text(1) },
        { "image", urls::media(request, row.text(2)) },
        { "content", row.text(3) },
        { "views", row.text(4) },
    });
}

Answer newsList(const CommandRequest& request, ServerContext& context)
{
    // The id settles the order of items published at the same moment.
    auto statement = context.db.prepare(
        "SELECT id, title, image, content, views FROM news ORDER BY published_at DESC, id DESC");
    Json records = Json::array();
    while (statement.step())
        records.push_back(newsRecord(statement, request));
    return Answer::json(Json::object({ { "result", std::move(records) } }));
}

Answer newsDetails(const CommandRequest& request, ServerContext& context)
{
    auto statement = context.db.prepare("SELECT id, title, image, content, views FROM news WHERE id = ?");
    statement.bind(1, request.id("newsID"));
    if (!statement.step())
        throw BadInput("not_found", "no news item has this newsID", 404);
    return Answer::json(Json::object({ { "result", Json::array({ newsRecord(statement, request) }) } }));
}

Answer countReading(const CommandRequest& request, ServerContext& context)
{
    const std::int64_t newsId = request.id("newsID");
    Transaction transaction(context.db);
    // The addition happens inside SQL, so two readings at once both count. changes() must be read
    // before another write on this connection.
    context.db.prepare("UPDATE news SET views = views + 1 WHERE id = ?").bind(1, newsId).run();
    if (context.db.changes() == 0)
        throw BadInput("not_found", "no news item has this newsID", 404);
    transaction.commit();
    return Answer::json(Json::object({ { "result", Json::object({ { "status", "Done" } }) } }));
}

} // namespace

void registerNewsCommands(CommandRouter& router)
{
    router.add("getNews", newsList);
    router.add("getNewsDetails", newsDetails);
    router.add("updateNewsCount", countReading);
}
