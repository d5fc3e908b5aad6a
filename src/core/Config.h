#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QCommandLineParser;

// Where the client finds its servers, its pass phrase and its data. Read once at start from, in
// order, a settings file (`--config FILE`, JSON), the environment and the command line; a later
// source wins. Nothing secret has a built-in value.
class Config final {
public:
    enum class Key {
        ContentServer, // root of the content server, e.g. https://content.example/
        CommunityServer, // root of the community server
        StoreUrl, // the store page shared by the settings screen
        FileManagerStoreUrl, // the companion download app's store page
        SupportEmail, // recipient of the side menu's mail
        FileEndpoint, // host[:port] handed to the companion download app; defaults to the content server's
        Passphrase, // the video-source container's pass phrase; no default
        DataDir, // preferences and library live here
        CastDevice, // cast receivers by address, host[:port] each, comma-separated or repeated
        RequestTimeout, // seconds a command request may take from sending to its last byte
    };

    // Defaults: placeholder servers under the reserved .invalid domain (requests fail until
    // configured), no pass phrase, the per-user application data folder.
    Config();

    // Adds --config and one option per key to a parser the caller owns (and may extend).
    static void addOptions(QCommandLineParser& parser);
    // Settings file (if --config was given), then `environment`, then the parsed command line.
    // Gives nothing and sets `error` when a source is unreadable or a value is invalid.
    [[nodiscard]] static std::optional<Config> load(
        const QCommandLineParser& parser, const QProcessEnvironment& environment, QString* error);

    // Sets one value; gives false and sets `error` when it is invalid. Relative data folders
    // resolve against `baseDir` (the settings file's folder, or the working directory).
    bool set(Key key, const QString& value, QString* error = nullptr, const QString& baseDir = {});
    // Reads a JSON settings file whose keys are the long option names ("content-server", ...).
    bool readFile(const QString& path, QString* error);

    // The server roots, always ending in "/".
    [[nodiscard]] QUrl contentServer() const { return m_contentServer; }
    [[nodiscard]] QUrl communityServer() const { return m_communityServer; }
    // The protocol's base URLs: the roots with their fixed paths.
    [[nodiscard]] QUrl contentBase() const;
    [[nodiscard]] QUrl communityBase() const;
    // The community root (message.json, usersBackup/).
    [[nodiscard]] QUrl communityRoot() const { return m_communityServer; }
    [[nodiscard]] bool serversConfigured() const;

    [[nodiscard]] QString storeUrl() const { return m_storeUrl; }
    [[nodiscard]] QString fileManagerStoreUrl() const { return m_fileManagerStoreUrl; }
    [[nodiscard]] QString supportEmail() const { return m_supportEmail; }
    // host[:port] without scheme; the content server's unless configured.
    [[nodiscard]] QString fileEndpointHost() const;
    // The companion app's file endpoint: host followed by its fixed path, no scheme.
    [[nodiscard]] QString fileEndpoint() const;
    [[nodiscard]] QString passphrase() const { return m_passphrase; }
    [[nodiscard]] QString dataDir() const { return m_dataDir; }
    // Cast receivers named by address, each host[:port] (the port defaults to the receivers').
    [[nodiscard]] QStringList castDevices() const { return m_castDevices; }
    // The whole-exchange deadline of a command request, and the player's network time-out.
    [[nodiscard]] int requestTimeoutSeconds() const { return m_requestTimeoutSeconds; }
    static constexpr int kDefaultRequestTimeoutSeconds = 60;
    [[nodiscard]] QString preferencesPath() const;
    [[nodiscard]] QString libraryPath() const;

    // The option (and settings-file key) and environment names of a key.
    [[nodiscard]] static QString optionName(Key key);
    [[nodiscard]] static QString environmentName(Key key);

private:
    QUrl m_contentServer;
    QUrl m_communityServer;
    QString m_storeUrl;
    QString m_fileManagerStoreUrl;
    QString m_supportEmail;
    QString m_fileEndpointHost;
    QString m_passphrase;
    QString m_dataDir;
    QStringList m_castDevices;
    int m_requestTimeoutSeconds = kDefaultRequestTimeoutSeconds;
};
