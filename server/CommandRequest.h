#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A file part of a multipart upload.
struct UploadedFile {
    std::string fileName;
    std::string contentType;
    std::string content;
};

// The parameters of one command request, independent of the HTTP library. Accessors throw
// BadInput for a missing or malformed value, which the router answers with a JSON error.
class CommandRequest {
public:
    CommandRequest(std::multimap<std::string, std::string> params, std::map<std::string, UploadedFile> files,
        std::string publicBase);

    [[nodiscard]] bool has(const std::string& name) const;
    [[nodiscard]] std::string text(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> optionalText(const std::string& name) const;
    // A whole positive number written in decimal digits (ids, counts).
    [[nodiscard]] std::int64_t id(const std::string& name) const;
    // A non-negative number, or `fallback` when the parameter is absent.
    [[nodiscard]] std::int64_t number(const std::string& name, std::int64_t fallback) const;
    // "1" or "0"; absent reads as "0".
    [[nodiscard]] bool flag(const std::string& name) const;
    // The values sent as name[] pairs, in the order sent.
    [[nodiscard]] std::vector<std::string> list(const std::string& name) const;
    [[nodiscard]] const UploadedFile* file(const std::string& name) const;

    // Scheme, host and port by which the client reached us, without a trailing slash.
    [[nodiscard]] const std::string& publicBase() const { return m_publicBase; }

private:
    std::multimap<std::string, std::string> m_params;
    std::map<std::string, UploadedFile> m_files;
    std::string m_publicBase;
};
