#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A tab-separated file whose first line names the columns. Empty lines and lines starting
// with '#' are skipped; a field writes a line break as \n. Used for the demo catalogue, which
// people edit by hand.
class TsvTable {
public:
    using Row = std::map<std::string, std::string>;

    // Throws std::runtime_error when the file is missing or a row has more fields than columns.
    static TsvTable load(const std::filesystem::path& path);

    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

// A field of a row; missing or empty fields give `fallback`.
[[nodiscard]] std::string field(const TsvTable::Row& row, const std::string& column, const std::string& fallback = {});
[[nodiscard]] std::int64_t numberField(const TsvTable::Row& row, const std::string& column, std::int64_t fallback = 0);
