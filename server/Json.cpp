#include "Json.h"

#include "Utf8.h"

#include <cstdio>

namespace {

void writeString(std::string& out, std::string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8::sequenceLength(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

} // namespace

Json& Json::push(Json value)
{
    if (std::holds_alternative<std::nullptr_t>(m_value))
        m_value = Array {};
    std::get<Array>(m_value).push_back(std::move(value));
    return *this;
}

Json& Json::set(std::string_view key, Json value)
{
    if (std::holds_alternative<std::nullptr_t>(m_value))
        m_value = Object {};
    auto& members = std::get<Object>(m_value);
    for (auto& member : members) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members.emplace_back(std::string(key), std::move(value));
    return *this;
}

std::size_t Json::size() const
{
    if (const auto* array = std::get_if<Array>(&m_value))
        return array->size();
    if (const auto* object = std::get_if<Object>(&m_value))
        return object->size();
    return 0;
}

std::string Json::dump() const
{
    std::string out;
    write(out);
    return out;
}

void Json::write(std::string& out) const
{
    if (std::holds_alternative<std::nullptr_t>(m_value)) {
        out += "null";
    } else if (const auto* flag = std::get_if<bool>(&m_value)) {
        out += *flag ? "true" : "false";
    } else if (const auto* number = std::get_if<std::int64_t>(&m_value)) {
        out += std::to_string(*number);
    } else if (const auto* text = std::get_if<std::string>(&m_value)) {
        writeString(out, *text);
    } else if (const auto* array = std::get_if<Array>(&m_value)) {
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i > 0)
                out += ',';
            (*array)[i].write(out);
        }
        out += ']';
    } else {
        const auto& members = std::get<Object>(m_value);
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                out += ',';
            writeString(out, members[i].first);
            out += ':';
            members[i].second.write(out);
        }
        out += '}';
    }
}
