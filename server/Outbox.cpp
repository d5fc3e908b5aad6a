#include "Outbox.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace {

// Only letters, digits and a few marks of the address go into the file name.
std::string fileSafe(const std::string& text)
{
    std::string safe;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_' || c == '@';
        safe += plain ? c : '_';
    }
    return safe.substr(0, 64);
}

} // namespace

Outbox::Outbox(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    std::filesystem::create_directories(m_folder);
}

std::filesystem::path Outbox::write(const std::string& recipient, const std::string& subject, const std::string& text)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);

    std::filesystem::path path;
    do {
        char sequence[16];
        std::snprintf(sequence, sizeof sequence, "%04u", ++m_sequence % 10000);
        path = m_folder / (std::string(stamp) + "-" + sequence + "-" + fileSafe(recipient) + ".txt");
    } while (std::filesystem::exists(path));

    std::ofstream out(path, std::ios::binary);
    out << "To: " << recipient << "\n"
        << "Subject: " << subject << "\n"
        << "Date: " << date << "\n"
        << "\n"
        << text << "\n";
    if (!out)
        throw std::runtime_error("cannot write to the outbox");
    return path;
}
