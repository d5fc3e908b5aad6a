/*
 * Turns the raw strings of a request into checked values for the handlers. The typed accessors
 * look a parameter up through optionalText, numbers then pass through parseDigits, and a value
 * that is missing where needed or malformed is refused by throwing BadInput. The maps are filled
 * at construction and only read afterwards.
 */
#include "CommandRequest.h"

#include "Answer.h"

#include <algorithm>

namespace {

// 15 digits reach 999,999,999,999,999, well inside std::int64_t, so std::stoll cannot overflow.
constexpr std::size_t kMaxDigits = 15;

std::optional<std::int64_t> parseDigits(const std::string& text)
{
    if (text.empty() || text.size() > kMaxDigits)
        return std::nullopt;
    // Signs, blanks and decimal points are refused here, so a result is never negative: "-5" fails
    // and "007" gives 7.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

CommandRequest::CommandRequest(std::multimap<std::string, std::string> params,
    std::map<std::string, UploadedFile> files, std::string publicBase)
    : m_params(std::move(params))
    , m_files(std::move(files))
    , m_publicBase(std::move(publicBase))
{
}

bool CommandRequest::has(const std::string& name) const
{
    return m_params.count(name) > 0;
}

std::string CommandRequest::text(const std::string& name) const
{
    auto value = optionalText(name);
    if (!value)
        throw BadInput("missing_parameter", "missing parameter " + name);
    return *value;
}

std::optional<std::string> CommandRequest::optionalText(const std::string& name) const
{
    // If a name was sent more than once, find may give any one of its values; list() is for values
    // sent as name[].
    const auto it = m_params.find(name);
    if (it == m_params.end())
        return std::nullopt;
    return it->second;
}

std::int64_t CommandRequest::id(const std::string& name) const
{
    const auto value = parseDigits(text(name));
    if (!value || *value <= 0)
        throw BadInput("wrong_kind", "parameter " + name + " must be a positive whole number");
    return *value;
}

std::int64_t CommandRequest::number(const std::string& name, std::int64_t fallback) const
{
    const auto given = optionalText(name);
    // The fallback stands only for an absent parameter; one sent empty goes on to parseDigits and
    // is refused.
    if (!given)
        return fallback;
    const auto value = parseDigits(*given);
    if (!value)
        throw BadInput("wrong_kind", "parameter " + name + " must be a whole number");
    return *value;
}

bool CommandRequest::flag(const std::string& name) const
{
    const auto value = optionalText(name);
    if (!value || *value == "0")
        return false;
    if (*value == "1")
        return true;
    throw BadInput("wrong_kind", "parameter " + name + " must be \"1\" or \"0\"");
}

std::vector<std::string> CommandRequest::list(const std::string& name) const
{
    std::vector<std::string> values;
    const auto [first, last] = m_params.equal_range(name + "[]");
    for (auto it = first; it != last; ++it)
        values.push_back(it->second);
    return values;
}

const UploadedFile* CommandRequest::file(const std::string& name) const
{
    const auto it = m_files.find(name);
    // The pointer reaches into m_files, so it is good only while this request lives.
    return it == m_files.end() ? nullptr : &it->second;
}
