/*
 * Turns the command line, an optional config file and one environment variable into a
 * ServerOptions or an error message. parseServerOptions collects the arguments as pairs, then
 * sends the config file's entries and after them the command line's through one OptionSink, so
 * both sources share the same keys and checks. A later value overwrites an earlier one, which
 * makes the order the precedence: environment, config file, command line. Required values are
 * checked once everything has been applied.
 */
#include "ServerOptions.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPassphraseLength = 16;
constexpr int kMaxThreads = 1024;

// std::stoi stops at the first character that doesn't fit a number, so the count it used is
// compared with the text's size: "80x" uses 2 of 3 and is refused. Text without a number or beyond
// the range of int throws, which also gives false. `out` is written on success only.
bool parseWhole(const std::string& text, int lowest, int highest, int& out)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used != text.size() || value < lowest || value > highest)
            return false;
        out = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Where char is signed, bytes above 0x7F are negative and fail the first comparison; where it is
// unsigned, they fail the second.
bool isPassphrase(const std::string& text)
{
    if (text.size() != kPassphraseLength)
        return false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Null means the file can't be opened; an empty file gives an empty pass phrase, which
// parseServerOptions treats as not given. Only the line ending is dropped, so blanks at either end
// count toward the length.
std::optional<std::string> readPassphraseFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// One option as written on the command line or as a config-file key.
class OptionSink {
public:
    explicit OptionSink(ServerOptions& options)
        : m_options(options)
    {
    }

    // Returns an error message, or null when the value was taken. Values are stored at once, so of
    // passphrase and passphrase-file the one applied last wins.
    std::optional<std::string> apply(const std::string& key, const std::string& value)
    {
        if (key == "host") {
            m_options.host = value;
        } else if (key == "port") {
            if (!parseWhole(value, 0, 65535, m_options.port))
                return "port must be a number from 0 to 65535";
        } else if (key == "threads") {
            if (!parseWhole(value, 1, kMaxThreads, m_options.threads))
                return "threads must be a number from 1 to " + std::to_string(kMaxThreads);
        } else if (key == "data") {
            m_options.dataDir = value;
        } else if (key == "passphrase") {
            m_options.passphrase = value;
        } else if (key == "passphrase-file") {
            const auto passphrase = readPassphraseFile(value);
            if (!passphrase)
                return "cannot read the pass phrase file " + value;
            m_options.passphrase = *passphrase;
        } else if (key == "seed") {
            m_options.seedDir = value;
        } else if (key == "media") {
            m_options.mediaDir = value;
        } else if (key == "public-url") {
            m_options.publicUrl = value;
            if (!m_options.publicUrl.empty() && m_options.publicUrl.back() == '/')
                m_options.publicUrl.pop_back();
        } else if (key == "set") {
            // The first equals sign splits key and value, so the value may be empty or hold more
            // of them: "a=b=c" gives "a" and "b=c". Entries are appended, so those of the command
            // line follow those of the config file.
            const auto equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return "--set needs KEY=VALUE";
            m_options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            return "unknown option " + key;
        }
        return std::nullopt;
    }

private:
    ServerOptions& m_options;
};

// A new option that names a file or folder belongs here too, or its relative values in a config
// file would depend on the working directory.
bool isPathKey(const std::string& key)
{
    return key == "data" || key == "seed" || key == "media" || key == "passphrase-file";
}

// Stops at the first bad line; what earlier lines set stays in the options. The sink doesn't know
// the key config, so one config file can't include another.
std::optional<std::string> applyConfigFile(const std::string& path, OptionSink& sink)
{
    std::ifstream in(path);
    if (!in)
        return "cannot read the config file " + path;
    // Relative paths in the file are taken relative to the file's own folder.
    const fs::path base = fs::absolute(fs::path(path)).parent_path();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return path + ":" + std::to_string(number) + ": expected key = value";
        const std::string key = trimmed(line.substr(0, equals));
        std::string value = trimmed(line.substr(equals + 1));
        // An empty value stays empty, since joining it to the base would turn it into the folder
        // itself. With the config file in /etc/app, "data = ../db" becomes /etc/db.
        if (isPathKey(key) && !value.empty() && fs::path(value).is_relative())
            value = (base / value).lexically_normal().string();
        if (auto error = sink.apply(key, value))
            return path + ":" + std::to_string(number) + ": " + *error;
    }
    return std::nullopt;
}

} // namespace

std::variant<ServerOptions, OptionsError> parseServerOptions(
    int argc, const char* const* argv, const char* (*environment)(const char*))
{
    ServerOptions options;
    OptionSink sink(options);

    if (const char* passphrase = environment("TAVLORA_PASSPHRASE"))
        options.passphrase = passphrase;

    // The config file goes first so that the command line overrides it, wherever --config stands.
    std::vector<std::pair<std::string, std::string>> given;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help ends the parse before the config file is read or required options are checked, so
        // it works without --data.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.rfind("--", 0) != 0)
            return OptionsError { "unexpected argument " + arg };
        std::string key = arg.substr(2);
        std::string value;
        if (const auto equals = key.find('='); equals != std::string::npos) {
            // The value has to be cut out before key is shortened. "--set=version=6.4" splits into
            // "set" and "version=6.4".
            value = key.substr(equals + 1);
            key = key.substr(0, equals);
        } else {
            if (i + 1 >= argc)
                return OptionsError { "--" + key + " needs a value" };
            value = argv[++i];
        }
        given.emplace_back(key, value);
    }
    for (const auto& [key, value] : given) {
        if (key == "config") {
            if (auto error = applyConfigFile(value, sink))
                return OptionsError { *error };
        }
    }
    for (const auto& [key, value] : given) {
        if (key == "config")
            continue;
        if (auto error = sink.apply(key, value))
            return OptionsError { *error };
    }

    if (options.dataDir.empty())
        return OptionsError { "--data DIR is required" };
    if (options.passphrase.empty())
        return OptionsError { "a pass phrase is required (--passphrase, --passphrase-file or TAVLORA_PASSPHRASE)" };
    // Checked here rather than in the sink, so the rule covers the value that won, whichever
    // source it came from.
    if (!isPassphrase(options.passphrase))
        return OptionsError { "the pass phrase must be exactly 16 printable ASCII characters" };
    return options;
}

std::string serverUsage()
{
    return R"(Usage: tavlora-server --data DIR [options]

Serves the content server (/animecp/animeapi63/), the community server (/aanimeApp63/),
/message.json, /usersBackup/ and the demo media (/media/) from one process.

  --data DIR              database, backups, uploads and the outbox of "mailed" messages
  --passphrase P          the 16-character container pass phrase shared with the client
  --passphrase-file FILE  read the pass phrase from the first line of FILE
                          (or set TAVLORA_PASSPHRASE; a pass phrase is required)
  --seed DIR              load the demo catalogue from DIR into an empty database
  --media DIR             serve DIR under /media/ (posters, pictures, sample videos)
  --host ADDR             address to bind (default 127.0.0.1)
  --port N                port to listen on (default 8080; 0 picks a free port)
  --public-url URL        base of the URLs in answers (default: from each request's Host)
  --threads N             requests and open connections served at the same time (default 64)
  --set KEY=VALUE         override a server setting for this run (repeatable)
  --config FILE           read options from FILE (key = value lines; the command line wins)
  --help                  show this text
)";
}
