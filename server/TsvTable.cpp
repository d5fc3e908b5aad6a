/*
 * Reads a tab-separated table into rows keyed by column name. load splits a line at its tabs first
 * and undoes the escapes in the fields after that, so an escaped tab stays inside its field. The
 * first line that is neither empty nor a comment supplies the column names.
 */
#include "TsvTable.h"

#include <fstream>
#include <stdexcept>

namespace {

// Two tabs in a row yield an empty field, so the columns after it keep their place.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return fields;
}

// Fields write a line break as \n, a tab as \t and a backslash as \\.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Both characters of the pair are consumed, so an escaped backslash followed by n stays a
        // backslash and an n. An unknown escape loses its backslash.
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

} // namespace

TsvTable TsvTable::load(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    TsvTable table;
    std::vector<std::string> columns;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so an error names the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        auto fields = split(line);
        if (columns.empty()) {
            columns = std::move(fields);
            continue;
        }
        // Guards columns[i] below. A shorter row just lacks its last columns, and field gives
        // their fallback.
        if (fields.size() > columns.size())
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": more fields than columns");
        Row row;
        for (std::size_t i = 0; i < fields.size(); ++i)
            row[columns[i]] = unescaped(fields[i]);
        table.m_rows.push_back(std::move(row));
    }
    return table;
}

std::string field(const TsvTable::Row& row, const std::string& column, const std::string& fallback)
{
    const auto it = row.find(column);
    return it == row.end() || it->second.empty() ? fallback : it->second;
}

// Only a missing or empty field gives the fallback; text that doesn't start with a number throws.
std::int64_t numberField(const TsvTable::Row& row, const std::string& column, std::int64_t fallback)
{
    const std::string text = field(row, column);
    if (text.empty())
        return fallback;
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        throw std::runtime_error("column " + column + " holds \"" + text + "\", not a number");
    }
}
