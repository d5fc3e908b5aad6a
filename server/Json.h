#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A small JSON value for building answers. Objects keep their insertion order so answers read
// the same on every run; the server never needs to parse JSON, only to write it.
class Json {
public:
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    Json() = default; // null
    Json(std::nullptr_t) { }
    Json(bool value) : m_value(value) { }
    Json(int value) : m_value(static_cast<std::int64_t>(value)) { }
    Json(std::int64_t value) : m_value(value) { }
    Json(const char* value) : m_value(std::string(value)) { }
    Json(std::string value) : m_value(std::move(value)) { }
    Json(std::string_view value) : m_value(std::string(value)) { }
    Json(Array value) : m_value(std::move(value)) { }
    Json(Object value) : m_value(std::move(value)) { }

    [[nodiscard]] static Json array() { return Json(Array {}); }
    [[nodiscard]] static Json object() { return Json(Object {}); }
    [[nodiscard]] static Json object(std::initializer_list<Member> members) { return Json(Object(members)); }

    // Appends to an array (a null value becomes an array first).
    Json& push(Json value);
    // Sets a member of an object (a null value becomes an object first); replaces an existing key.
    Json& set(std::string_view key, Json value);

    [[nodiscard]] bool isArray() const { return std::holds_alternative<Array>(m_value); }
    [[nodiscard]] std::size_t size() const;
    // The elements of an array value (throws std::bad_variant_access for any other kind).
    [[nodiscard]] Array& items() { return std::get<Array>(m_value); }

    // Compact UTF-8 text. Invalid UTF-8 in strings is replaced by U+FFFD so the document always parses.
    [[nodiscard]] std::string dump() const;

private:
    void write(std::string& out) const;

    std::variant<std::nullptr_t, bool, std::int64_t, std::string, Array, Object> m_value = nullptr;
};
