/*
 * Moves raw bytes in and out of the process and decodes hex text, reporting every failure through
 * the return value and printing nothing itself.
 */
#include "Io.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tool {

std::optional<std::vector<std::uint8_t>> readInput(const std::string& path)
{
    std::vector<std::uint8_t> data;
    if (path.empty() || path == "-") {
        std::uint8_t buffer[1 << 16];
        std::size_t n = 0;
        // A count of 0 means either the end of the input or an error; the check after the loop
        // tells them apart.
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            data.insert(data.end(), buffer, buffer + n);
        if (std::ferror(stdin))
            return std::nullopt;
        return data;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return data;
}

bool writeOutput(std::span<const std::uint8_t> bytes)
{
    // An empty span may have a null data pointer, so it skips the write but is still flushed.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return false;
    // Output can sit in the stdio buffer, so a full disk may show up only at the flush.
    return std::fflush(stdout) == 0;
}

std::optional<std::vector<std::uint8_t>> parseHex(const std::string& text)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // An even length guarantees that the second digit of each pair exists. Empty text passes and
    // gives an empty vector.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]);
        const int lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For "a3" the digits are 10 and 3, and 10 << 4 | 3 gives 163.
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

} // namespace tool
