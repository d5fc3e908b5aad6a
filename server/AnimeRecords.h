#pragma once

#include "Json.h"

#include <functional>
#include <string>
#include <string_view>

class CommandRequest;
class Database;
class Statement;

// Anime records as every catalogue answer carries them (`id`, `name`, `status`, `year`,
// `image`, `keywords`, and `day` for the calendar), with the two catalogue filters applied:
// children mode keeps titles whose age rating suits children, and hidden titles appear only in
// hidden mode.
namespace anime {

struct Filter {
    bool childrenOnly = false;
    bool includeHidden = false;
};

// From the request's `cmode` and `hiddenMode`.
[[nodiscard]] Filter filterOf(const CommandRequest& request);

struct Query {
    std::string_view where = "1"; // extra condition on the table alias `a`; its parameters start at ?3
    std::string_view orderBy = "a.name, a.id";
    int limit = -1;
    std::function<void(Statement&)> bindExtra = {}; // binds ?3, ?4, ...
    bool withDay = false;
};

[[nodiscard]] Json select(Database& db, const CommandRequest& request, const Filter& filter, const Query& query);

} // namespace anime
