#include "Json.h"

#include "Utf8.h"

#include <string_view>

namespace json {

namespace {

bool hasInvalidText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return !utf8::isValid(value.get_ref<const std::string&>());
    case Json::value_t::array:
        for (const auto& element : value) {
            if (hasInvalidText(element))
                return true;
        }
        return false;
    case Json::value_t::object:
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!utf8::isValid(it.key()) || hasInvalidText(*it))
                return true;
        }
        return false;
    default:
        return false;
    }
}

// One U+FFFD for every byte that begins no valid UTF-8 sequence. The library's own replacement
// would give one for a whole cut-off sequence, and answers have always had one per byte.
std::string repaired(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8::sequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

Json repairedCopy(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return repaired(value.get_ref<const std::string&>());
    case Json::value_t::array: {
        Json copy = Json::array();
        for (const auto& element : value)
            copy.push_back(repairedCopy(element));
        return copy;
    }
    case Json::value_t::object: {
        Json copy = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            copy[repaired(it.key())] = repairedCopy(*it);
        return copy;
    }
    default:
        return value;
    }
}

// The library writes U+0008 and U+000C as \b and \f; answers spell them \u0008 and \u000c like
// every other control character. In JSON text a backslash always opens a two-character escape
// (the four digits of \uXXXX hold none), so the pairs can be rewritten without parsing.
std::string withLongEscapes(std::string text)
{
    if (text.find('\\') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '\\')
            continue;
        const char escaped = text[++i];
        if (escaped == 'b')
            out += "u0008";
        else if (escaped == 'f')
            out += "u000c";
        else
            out += escaped;
    }
    return out;
}

std::string compact(const Json& document)
{
    // The text is valid UTF-8 by now; replacing rather than throwing only keeps a slip from
    // turning an answer into an exception.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string dump(const Json& document)
{
    return withLongEscapes(hasInvalidText(document) ? compact(repairedCopy(document)) : compact(document));
}

} // namespace json
