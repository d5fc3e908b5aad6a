#pragma once

#include <atomic>
#include <filesystem>
#include <string>

// The reference server sends no mail: each message it would send is written as one text file
// (recipient, subject, text) to the outbox folder, where a developer reads it. Requests write at
// the same time; every message gets a file of its own, which appears whole.
class Outbox {
public:
    explicit Outbox(std::filesystem::path folder);

    // Returns the path of the written file.
    std::filesystem::path write(const std::string& recipient, const std::string& subject, const std::string& text);

    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::atomic<unsigned> m_sequence = 0;
};
