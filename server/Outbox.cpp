/*
 * Stores each message as a text file whose name joins a UTC time stamp, a sequence number and the
 * cleaned recipient. The full text is first written under another name and then hard-linked to its
 * final one, so the final name never shows a half-written message. Concurrent callers share only
 * the folder path and the atomic sequence.
 */
#include "Outbox.h"

#include "StoredFiles.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

// Only letters, digits and a few marks of the address go into the file name.
std::string fileSafe(const std::string& text)
{
    std::string safe;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_' || c == '@';
        // Works byte by byte, so a slash, or each byte of a non-ASCII letter, becomes an
        // underscore.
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

    const std::string message = "To: " + recipient + "\n" + "Subject: " + subject + "\n" + "Date: " + date + "\n\n" + text + "\n";
    const std::string prefix = std::string(stamp) + "-";
    const std::filesystem::path written = stored_files::writeBeside(m_folder / (prefix + fileSafe(recipient)), message);
    // A hard link takes the name only when no other file has it, unlike a rename.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        char sequence[16];
        // Four digits that wrap: the first attempt gives 0001, the 10000th gives 0000.
        std::snprintf(sequence, sizeof sequence, "%04u", ++m_sequence % 10000);
        const std::filesystem::path path = m_folder / (prefix + sequence + "-" + fileSafe(recipient) + ".txt");
        if (::link(written.c_str(), path.c_str()) == 0) {
            std::filesystem::remove(written);
            stored_files::syncFolder(m_folder);
            return path;
        }
        // Only a taken name is worth trying the next number; other errors end the loop.
        if (errno != EEXIST)
            break;
    }
    // The error_code overload does not throw, so a failed cleanup cannot hide the error below.
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
    throw std::runtime_error("cannot write to the outbox");
}
