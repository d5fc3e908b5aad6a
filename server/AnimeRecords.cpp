/*
 * Builds and runs the shared catalogue query. A caller turns the request into a Filter, describes
 * its extra condition and order in a Query, and gets back a JSON array, empty when nothing
 * matches.
 */
#include "AnimeRecords.h"

#include "CommandRequest.h"
#include "Database.h"
#include "PublicUrls.h"

namespace anime {

namespace {

// recordFrom reads these by position, so keep both in the same order.
constexpr std::string_view kColumns = "a.id, a.name, a.status, a.year, a.poster, a.keywords, a.day";

Json recordFrom(const Statement& row, const CommandRequest& request, bool withDay)
{
    Json record = Json::object({
        { "id", row.text(0) },
        { "name", row.text(1) },
        { "status", row.text(2) },
        { "year", row.text(3) },
        { "image", urls::media(request, row.text(4)) },
        { "keywords", row.text(5) },
    });
    if (withDay)
        record["day"] = row.text(6);
    return record;
}

} // namespace

Filter filterOf(const CommandRequest& request)
{
    return Filter { request.flag("cmode"), request.flag("hiddenMode") };
}

Json select(Database& db, const CommandRequest& request, const Filter& filter, const Query& query)
{
    std::string sql = "SELECT ";
    sql += kColumns;
    sql += " FROM anime a JOIN age_ratings r ON r.age = a.age"
           " WHERE (?1 = 0 OR r.for_children = 1) AND (?2 = 1 OR a.hidden = 0) AND (";
    // The clauses are pasted in as SQL, so values belong in bindExtra. The parentheses keep an OR
    // in the condition from bypassing the filters.
    sql += query.where;
    sql += ") ORDER BY ";
    sql += query.orderBy;
    // A negative limit means no limit; 0 yields no records.
    if (query.limit >= 0)
        sql += " LIMIT " + std::to_string(query.limit);

    auto statement = db.prepare(sql);
    statement.bind(1, filter.childrenOnly ? 1 : 0).bind(2, filter.includeHidden ? 1 : 0);
    // Calling an empty std::function would throw.
    if (query.bindExtra)
        query.bindExtra(statement);
    Json records = Json::array();
    while (statement.step())
        records.push_back(recordFrom(statement, request, query.withDay));
    return records;
}

} // namespace anime
