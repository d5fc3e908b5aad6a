/*
 * Builds the client's settings in layers: the constructor fills in defaults, then load() applies a
 * settings file, the environment and the command line over them. The layers share one table of
 * keys and one set of names, and their values pass through set(), which checks a value before
 * storing it. The first bad value ends the load with a message naming its source, so a caller gets
 * a complete Config or none. The getters at the end derive URLs and file paths from the stored
 * values on each call. addOptions() has to run on the parser before it parses, because load() asks
 * for the options by name.
 */
#include "core/Config.h"

#include "core/LogCategories.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

// The keys that load() and readFile() go through. A key left out here would be reported as unknown
// in a settings file and ignored in the environment and on the command line, though set() handles
// it.
constexpr std::array kAllKeys { Config::Key::ContentServer, Config::Key::CommunityServer,
    Config::Key::StoreUrl, Config::Key::FileManagerStoreUrl, Config::Key::SupportEmail, Config::Key::FileEndpoint, Config::Key::Passphrase,
    Config::Key::DataDir, Config::Key::CastDevice, Config::Key::RequestTimeout };

const QString kConfigOption = QStringLiteral("config");
// The protocol's fixed paths below each server's root.
const QString kContentPath = QStringLiteral("animecp/animeapi63/");
const QString kCommunityPath = QStringLiteral("aanimeApp63/");
// This one does start with a slash, because it is appended as text to a bare host[:port].
const QString kFileEndpointPath = QStringLiteral("/animecp/animeapi4/");
// Reserved names that never resolve: an unconfigured client fails its requests instead of
// talking to somebody else's server.
const QString kPlaceholderDomain = QStringLiteral(".invalid");

// Accepts http and https only, and refuses credentials, a query or a fragment, since fixed paths
// are resolved below the result. `error` is written without a null check, so it must point to a
// string.
std::optional<QUrl> serverRoot(const QString& value, QString* error)
{
    QUrl url(value.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        *error = QStringLiteral("not a server root of the form https://host[:port]/: %1").arg(value);
        return std::nullopt;
    }
    // The fixed paths are resolved against the root, which only appends them after a final "/".
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

std::optional<QString> hostAndPort(const QString& value, QString* error)
{
    QString text = value.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        *error = QStringLiteral("not a host[:port]: %1").arg(value);
        return std::nullopt;
    }
    return url.authority();
}
} // namespace

// The default data folder is made from the application and organization names held by
// QCoreApplication, so these need to be set before a Config is constructed.
Config::Config()
    : m_contentServer(QStringLiteral("https://content.invalid/"))
    , m_communityServer(QStringLiteral("https://community.invalid/"))
    , m_storeUrl(QStringLiteral("https://store.invalid/tavlora"))
    , m_fileManagerStoreUrl(QStringLiteral("https://store.invalid/tavlora-files"))
    , m_supportEmail(QStringLiteral("support@tavlora.invalid"))
    , m_dataDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{
}

// These names serve as command-line options, as settings-file keys and as the basis of the
// environment names. Renaming one therefore breaks existing settings files and environments too.
QString Config::optionName(Key key)
{
    switch (key) {
    case Key::ContentServer:
        return QStringLiteral("content-server");
    case Key::CommunityServer:
        return QStringLiteral("community-server");
    case Key::StoreUrl:
        return QStringLiteral("store-url");
    case Key::FileManagerStoreUrl:
        return QStringLiteral("file-manager-store-url");
    case Key::SupportEmail:
        return QStringLiteral("support-email");
    case Key::FileEndpoint:
        return QStringLiteral("file-endpoint");
    case Key::Passphrase:
        return QStringLiteral("passphrase");
    case Key::DataDir:
        return QStringLiteral("data-dir");
    case Key::CastDevice:
        return QStringLiteral("cast-device");
    case Key::RequestTimeout:
        return QStringLiteral("request-timeout");
    }
    // The switch has no default case, so compilers can warn about an enumerator without a name.
    // Getting here is undefined behaviour.
    Q_UNREACHABLE();
}

QString Config::environmentName(Key key)
{
    // For example, request-timeout becomes TAVLORA_REQUEST_TIMEOUT.
    return QStringLiteral("TAVLORA_") + optionName(key).toUpper().replace(QLatin1Char('-'), QLatin1Char('_'));
}

void Config::addOptions(QCommandLineParser& parser)
{
    parser.addOption({ kConfigOption, QStringLiteral("Read settings from the JSON file <file>."),
        QStringLiteral("file") });
    parser.addOption({ optionName(Key::ContentServer),
        QStringLiteral("Content server root, e.g. https://host/."), QStringLiteral("url") });
    parser.addOption({ optionName(Key::CommunityServer), QStringLiteral("Community server root."),
        QStringLiteral("url") });
    parser.addOption({ optionName(Key::StoreUrl), QStringLiteral("Store page of the application."),
        QStringLiteral("url") });
    parser.addOption({ optionName(Key::FileManagerStoreUrl),
        QStringLiteral("Store page of the companion download app."), QStringLiteral("url") });
    parser.addOption({ optionName(Key::SupportEmail), QStringLiteral("Support e-mail address."),
        QStringLiteral("address") });
    parser.addOption({ optionName(Key::FileEndpoint),
        QStringLiteral("host[:port] for the download hand-off (default: the content server's)."),
        QStringLiteral("host") });
    parser.addOption({ optionName(Key::Passphrase),
        QStringLiteral("Video-source pass phrase (prefer the settings file or environment)."),
        QStringLiteral("phrase") });
    parser.addOption({ optionName(Key::DataDir), QStringLiteral("Folder for preferences and library."),
        QStringLiteral("dir") });
    parser.addOption({ optionName(Key::CastDevice),
        QStringLiteral("A cast receiver by address, host[:port]; repeat or separate with commas."),
        QStringLiteral("host") });
    parser.addOption({ optionName(Key::RequestTimeout),
        QStringLiteral("Seconds a request may take from sending to its last byte (default %1).")
            .arg(kDefaultRequestTimeoutSeconds),
        QStringLiteral("seconds") });
}

// Expects a parser that has been through addOptions() and has already parsed its arguments.
// `error` must not be null, as the failure paths write to it directly.
std::optional<Config> Config::load(
    const QCommandLineParser& parser, const QProcessEnvironment& environment, QString* error)
{
    Config config;
    if (parser.isSet(kConfigOption) && !config.readFile(parser.value(kConfigOption), error))
        return std::nullopt;

    QString problem;
    for (Key key : kAllKeys) {
        const QString value = environment.value(environmentName(key));
        // An empty variable counts as unset, as shells make it easy to leave one behind.
        if (!value.isEmpty() && !config.set(key, value, &problem, QDir::currentPath())) {
            *error = environmentName(key) + QStringLiteral(": ") + problem;
            return std::nullopt;
        }
    }
    // Runs after the environment loop so that the command line wins; swapping the two loops would
    // reverse the precedence.
    for (Key key : kAllKeys) {
        // A repeated option gives every value; the others take the last one.
        const QStringList values = parser.values(optionName(key));
        // For an option that was not given, the index is -1 and value() answers with an empty
        // string instead of failing; the isSet() test below then skips it. Two cast devices "a"
        // and "b:8009" are joined to "a,b:8009", the form set() splits again.
        const QString value = key == Key::CastDevice ? values.join(QLatin1Char(',')) : values.value(values.size() - 1);
        // Unlike an empty variable, an empty option counts as given: it clears the pass phrase or
        // the cast list, and is an error for a server or the data folder.
        if (parser.isSet(optionName(key)) && !config.set(key, value, &problem, QDir::currentPath())) {
            *error = QStringLiteral("--") + optionName(key) + QStringLiteral(": ") + problem;
            return std::nullopt;
        }
    }

    // Missing servers or a missing pass phrase are only logged, so the client still starts.
    if (!config.serversConfigured())
        qCWarning(lcConfig).noquote() << "No server configured; requests will fail. Content server:"
                                      << config.contentServer().toString()
                                      << "community server:" << config.communityServer().toString();
    if (config.passphrase().isEmpty())
        qCWarning(lcConfig) << "No video-source pass phrase configured; episodes will not play";
    return config;
}

// Applies entries as it meets them, so after a failure the earlier ones remain set. load()
// discards the object in that case; another caller has to allow for it.
bool Config::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error
            = QStringLiteral("settings file %1: not a JSON object (%2)").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject settings = document.object();
    // A relative data folder in the file is taken from the file's own folder, wherever the client
    // was started.
    const QString baseDir = QFileInfo(path).absolutePath();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const auto key = std::find_if(
            kAllKeys.begin(), kAllKeys.end(), [&](Key k) { return optionName(k) == it.key(); });
        // An unknown key is skipped with a warning, while a bad value under a known key fails the
        // whole file.
        if (key == kAllKeys.end()) {
            qCWarning(lcConfig).noquote() << "Settings file" << path << "- unknown key ignored:" << it.key();
            continue;
        }
        // Values must be JSON strings, numbers included: "30" is accepted for request-timeout, a
        // bare 30 is not. Success continues with the next entry, so the lines after the chain
        // handle failures only.
        QString problem;
        if (!it.value().isString())
            problem = QStringLiteral("the value must be a string");
        else if (set(*key, it.value().toString(), &problem, baseDir))
            continue;
        *error = QStringLiteral("settings file %1, \"%2\": %3").arg(path, it.key(), problem);
        return false;
    }
    return true;
}

// Each case returns true once it has stored its value, or breaks with `problem` filled in. A
// refused value leaves the field as it was. The local `problem` lets the helpers write a message
// even when the caller passes no `error`.
bool Config::set(Key key, const QString& value, QString* error, const QString& baseDir)
{
    QString problem;
    switch (key) {
    case Key::ContentServer:
    case Key::CommunityServer:
        if (const auto root = serverRoot(value, &problem)) {
            (key == Key::ContentServer ? m_contentServer : m_communityServer) = *root;
            return true;
        }
        break;
    case Key::StoreUrl:
    case Key::FileManagerStoreUrl:
        // Any scheme will do, but there must be one: "host/page" is refused.
        if (const QUrl url(value.trimmed(), QUrl::StrictMode); url.isValid() && !url.scheme().isEmpty()) {
            (key == Key::StoreUrl ? m_storeUrl : m_fileManagerStoreUrl) = url.toString();
            return true;
        }
        problem = QStringLiteral("not an absolute URL: %1").arg(value);
        break;
    case Key::SupportEmail: {
        const QString address = value.trimmed();
        const qsizetype at = address.indexOf(QLatin1Char('@'));
        // Requires exactly one "@" with text on both sides: "a@b" passes; "@b", "a@" and "a@b@c"
        // do not.
        if (at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1
            && !address.contains(QLatin1Char(' '))) {
            m_supportEmail = address;
            return true;
        }
        problem = QStringLiteral("not an e-mail address: %1").arg(value);
        break;
    }
    case Key::FileEndpoint:
        if (const auto host = hostAndPort(value, &problem)) {
            m_fileEndpointHost = *host;
            return true;
        }
        break;
    case Key::Passphrase:
        // Stored untrimmed, since blanks may belong to the phrase.
        m_passphrase = value;
        return true;
    case Key::DataDir:
        if (!value.isEmpty()) {
            // With a base of /home/u/conf, "../data" becomes /home/u/data; an absolute folder
            // ignores the base.
            m_dataDir = QDir::cleanPath(
                QDir(baseDir.isEmpty() ? QDir::currentPath() : baseDir).absoluteFilePath(value));
            return true;
        }
        problem = QStringLiteral("empty folder name");
        break;
    case Key::CastDevice: {
        // One source's list replaces the one before, like every other value.
        QStringList devices;
        for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Blank parts are skipped, so "a, ,b" gives two receivers.
            if (part.trimmed().isEmpty())
                continue;
            const auto host = hostAndPort(part, &problem);
            if (!host) {
                if (error)
                    *error = problem;
                return false;
            }
            devices.append(*host);
        }
        // Assigned only after every part has passed, so one bad address leaves the earlier list
        // whole.
        m_castDevices = devices;
        return true;
    }
    case Key::RequestTimeout: {
        // Whole seconds, at least one and at most a day: a deadline of 0 would fail everything.
        bool ok = false;
        // Text such as "30s" or "1.5", or a number too large for an int, clears `ok`.
        const int seconds = value.trimmed().toInt(&ok);
        if (ok && seconds >= 1 && seconds <= 24 * 60 * 60) {
            m_requestTimeoutSeconds = seconds;
            return true;
        }
        problem = QStringLiteral("not a number of seconds from 1 to 86400: %1").arg(value);
        break;
    }
    }
    if (error)
        *error = problem;
    return false;
}

QUrl Config::contentBase() const
{
    return m_contentServer.resolved(QUrl(kContentPath));
}

QUrl Config::communityBase() const
{
    return m_communityServer.resolved(QUrl(kCommunityPath));
}

bool Config::serversConfigured() const
{
    // One server still on a .invalid host is enough to count as unconfigured.
    return !m_contentServer.host().endsWith(kPlaceholderDomain)
        && !m_communityServer.host().endsWith(kPlaceholderDomain);
}

QString Config::fileEndpointHost() const
{
    return m_fileEndpointHost.isEmpty() ? m_contentServer.authority() : m_fileEndpointHost;
}

QString Config::fileEndpoint() const
{
    return fileEndpointHost() + kFileEndpointPath;
}

QString Config::preferencesPath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("preferences.json"));
}

QString Config::libraryPath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("animeDB.sqlite"));
}
