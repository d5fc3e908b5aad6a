#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

// Everything the server is told at start: from the command line, a config file and the environment.
struct ServerOptions {
    std::string host = "127.0.0.1"; // loopback unless the operator asks for more
    int port = 8080; // 0 picks a free port; the chosen address is printed
    std::string dataDir; // the database, backups, uploads and outbox
    std::string passphrase; // 16 ASCII characters shared with the client's container code
    std::string seedDir; // demo catalogue loaded into an empty database
    std::string mediaDir; // demo media served under /media/
    std::string publicUrl; // base of URLs in answers; empty: taken from each request's Host
    std::vector<std::pair<std::string, std::string>> settings; // server settings overridden for this run
    int threads = 64; // requests and open connections served at the same time
    bool help = false;
};

struct OptionsError {
    std::string message;
};

// argv as given to main; `environment` reads a variable (null when unset).
[[nodiscard]] std::variant<ServerOptions, OptionsError> parseServerOptions(
    int argc, const char* const* argv, const char* (*environment)(const char*));

[[nodiscard]] std::string serverUsage();
