/*
 * Handles three small write commands, each in its own transaction on the request's connection and
 * each answered with the same "Done" result. The token fields are checked before the transaction
 * opens, so bad input never takes the write turn. An unknown title shows only after the update,
 * and the exception then rolls the transaction back.
 */
#include "CounterCommands.h"

#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "ServerContext.h"
#include "Utf8.h"

#include <ctime>

namespace {

constexpr std::size_t kMaxTokenLength = 512;
constexpr std::size_t kMaxDeviceText = 128;

Answer done()
{
    return Answer::json(Json::object({ { "result", Json::object({ { "status", "Done" } }) } }));
}

Answer countAppStart(const CommandRequest&, ServerContext& context)
{
    Transaction transaction(context.db);
    // The first start inserts the row with value 1; later ones hit the name conflict and add 1
    // instead, so the counter needs no row beforehand.
    context.db.prepare("INSERT INTO counters (name, value) VALUES ('app_starts', 1)"
                       " ON CONFLICT(name) DO UPDATE SET value = value + 1")
        .run();
    transaction.commit();
    return done();
}

Answer countEpisodeVisit(const CommandRequest& request, ServerContext& context)
{
    const std::int64_t animeId = request.id("animeID");
    Transaction transaction(context.db);
    context.db.prepare("UPDATE anime SET visits = visits + 1 WHERE id = ?").bind(1, animeId).run();
    // An UPDATE that matches no row still succeeds in SQLite, so only the count of changed rows
    // reveals an unknown id.
    if (context.db.changes() == 0)
        throw BadInput("not_found", "no title has this animeID", 404);
    transaction.commit();
    return done();
}

Answer saveToken(const CommandRequest& request, ServerContext& context)
{
    const std::string token = request.text("UserToken");
    if (token.empty() || token.size() > kMaxTokenLength)
        throw BadInput("wrong_kind", "UserToken must hold 1 to 512 characters");
    const std::string model = request.optionalText("userDeviceModel").value_or("");
    const std::string system = request.optionalText("userSystem").value_or("");
    const std::string environment = request.optionalText("envType").value_or("");
    if (utf8::utf16Length(model) > kMaxDeviceText || utf8::utf16Length(system) > kMaxDeviceText
        || environment.size() > kMaxDeviceText)
        throw BadInput("too_long", "userDeviceModel, userSystem and envType hold at most 128 characters");
    Transaction transaction(context.db);
    // A token has one row: registering it again overwrites the device fields and the time. A field
    // the client left out arrives here as empty text and replaces the earlier value too.
    context.db
        .prepare("INSERT INTO device_tokens (token, device_model, system_version, env_type, updated_at)"
                 " VALUES (?, ?, ?, ?, ?) ON CONFLICT(token) DO UPDATE SET device_model = excluded.device_model,"
                 " system_version = excluded.system_version, env_type = excluded.env_type,"
                 " updated_at = excluded.updated_at")
        .bind(1, token)
        .bind(2, model)
        .bind(3, system)
        .bind(4, environment)
        .bind(5, static_cast<std::int64_t>(std::time(nullptr)))
        .run();
    transaction.commit();
    return done();
}

} // namespace

void registerCounterCommands(CommandRouter& router)
{
    router.add("updateAppVisiterCount", countAppStart);
    router.add("updateAnimeVisiterCount", countEpisodeVisit);
    router.add("saveUsersToken", saveToken);
}
