/*
 * Checks how Config::load() merges built-in defaults, a JSON settings file, environment variables
 * and command-line options, and which values it refuses. Every test goes through the fixture's
 * load(), which parses the arguments with a fresh parser and hands over an environment made by the
 * test. A refusal comes back as an empty optional, with the reason left in m_error.
 */
#include "core/Config.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so each has its own temporary folder, which is
// removed along with it.
class ConfigTest : public ::testing::Test {
protected:
    // Each call overwrites the same tavlora.json, so a returned path stands for the latest text
    // only; load one file before writing the next. The QFile closes on return, so the text is on
    // disk by the time it is loaded.
    QString writeSettings(const QByteArray& json)
    {
        const QString file = m_dir.filePath(QStringLiteral("tavlora.json"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(json);
        return file;
    }
    std::optional<Config> load(const QStringList& arguments, const QProcessEnvironment& environment = {})
    {
        QCommandLineParser parser;
        Config::addOptions(parser);
        // An option that Config does not add itself. parse() fails on options it doesn't know, so
        // it must be declared for a test to pass `--tour` and see that load() copes with it.
        parser.addOption(
            { QStringLiteral("tour"), QStringLiteral("another mode's option"), QStringLiteral("dir") });
        // parse() takes the first entry as the program's name, hence the extra one in front.
        // Unlike process(), it returns false on bad arguments instead of ending the program.
        EXPECT_TRUE(parser.parse(QStringList { QStringLiteral("tavlora") } + arguments))
            << parser.errorText().toStdString();
        // Clears the last message, so that a check on the error text cannot pass on an earlier
        // load's words.
        m_error.clear();
        return Config::load(parser, environment, &m_error);
    }

    QTemporaryDir m_dir;
    QString m_error;
};

TEST_F(ConfigTest, DefaultsHoldNoSecretAndNoRealServer)
{
    const auto config = load({});
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->passphrase().isEmpty());
    EXPECT_FALSE(config->serversConfigured());
    // The .invalid ending is reserved and never resolves, so a start without settings cannot reach
    // a real host.
    EXPECT_TRUE(config->contentServer().host().endsWith(QLatin1String(".invalid")));
    EXPECT_EQ(config->dataDir(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(config->libraryPath(), QDir(config->dataDir()).filePath(QStringLiteral("animeDB.sqlite")));
}

TEST_F(ConfigTest, LaterSourcesWin)
{
    // The order is file, then environment, then command line. The passphrase stands in all three
    // and the option wins; the community server and store address come from the environment; the
    // content server is only in the file and stays.
    const QString file = writeSettings(R"({
        "content-server": "https://file.example/", "community-server": "https://file.example/",
        "store-url": "https://file.example/store", "support-email": "file@example.org",
        "passphrase": "from-the-file-16", "data-dir": "data", "file-endpoint": "files.file.example" })");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TAVLORA_COMMUNITY_SERVER"), QStringLiteral("https://env.example/"));
    environment.insert(QStringLiteral("TAVLORA_PASSPHRASE"), QStringLiteral("from-environment"));
    environment.insert(QStringLiteral("TAVLORA_SUPPORT_EMAIL"), QString()); // empty: not set
    environment.insert(QStringLiteral("TAVLORA_STORE_URL"), QStringLiteral("https://env.example/store"));

    const auto config
        = load({ QStringLiteral("--config"), file, QStringLiteral("--passphrase"),
                   QStringLiteral("from-command-line"), QStringLiteral("--tour"), QStringLiteral("x") },
            environment);
    ASSERT_TRUE(config) << m_error.toStdString();
    EXPECT_EQ(config->contentServer(), QUrl(QStringLiteral("https://file.example/")));
    EXPECT_EQ(config->communityServer(), QUrl(QStringLiteral("https://env.example/")));
    EXPECT_EQ(config->storeUrl(), QLatin1String("https://env.example/store"));
    EXPECT_EQ(config->supportEmail(), QLatin1String("file@example.org"));
    EXPECT_EQ(config->passphrase(), QLatin1String("from-command-line"));
    // The setting names a bare host, and the fixed path is added to it without a scheme.
    EXPECT_EQ(config->fileEndpoint(), QLatin1String("files.file.example/animecp/animeapi4/"));
    // A relative folder in the settings file is taken from the file's own folder.
    EXPECT_EQ(config->dataDir(), QDir(m_dir.path()).filePath(QStringLiteral("data")));
    EXPECT_TRUE(config->serversConfigured());
}

TEST_F(ConfigTest, FixedPathsAreAppendedToTheRoots)
{
    const struct {
        const char* root;
        const char* contentBase;
        const char* communityBase;
        const char* fileEndpoint;
    } cases[] = {
        { "https://a.example", "https://a.example/animecp/animeapi63/", "https://a.example/aanimeApp63/",
            "a.example/animecp/animeapi4/" },
        { "http://127.0.0.1:8080/", "http://127.0.0.1:8080/animecp/animeapi63/",
            "http://127.0.0.1:8080/aanimeApp63/", "127.0.0.1:8080/animecp/animeapi4/" },
        { "https://a.example/prefix", "https://a.example/prefix/animecp/animeapi63/",
            "https://a.example/prefix/aanimeApp63/", "a.example/animecp/animeapi4/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        const auto config = load({ QStringLiteral("--content-server"), QString::fromLatin1(c.root),
            QStringLiteral("--community-server"), QString::fromLatin1(c.root) });
        ASSERT_TRUE(config) << m_error.toStdString();
        EXPECT_EQ(config->contentBase().toString(), QLatin1String(c.contentBase));
        EXPECT_EQ(config->communityBase().toString(), QLatin1String(c.communityBase));
        // Plain joining must give the base address, so the root has to end in a slash even when it
        // was given without one.
        EXPECT_EQ(config->communityRoot().toString() + QLatin1String("aanimeApp63/"),
            QLatin1String(c.communityBase));
        EXPECT_EQ(config->fileEndpoint(), QLatin1String(c.fileEndpoint));
    }
}

TEST_F(ConfigTest, BadSourcesAreRefusedWithTheirName)
{
    const QString missing = m_dir.filePath(QStringLiteral("nothing.json"));
    const QString notObject = writeSettings("[\"content-server\"]");
    QProcessEnvironment badEnvironment;
    badEnvironment.insert(QStringLiteral("TAVLORA_CONTENT_SERVER"), QStringLiteral("ftp://host/"));

    const struct {
        QStringList arguments;
        QProcessEnvironment environment;
        const char* mentions;
    } cases[] = {
        { { QStringLiteral("--content-server"), QStringLiteral("content.example") }, {}, "--content-server" },
        { { QStringLiteral("--community-server"), QStringLiteral("https://u:p@host/") }, {},
            "--community-server" },
        { { QStringLiteral("--support-email"), QStringLiteral("nobody") }, {}, "--support-email" },
        { {}, badEnvironment, "TAVLORA_CONTENT_SERVER" },
        { { QStringLiteral("--config"), missing }, {}, "nothing.json" },
        { { QStringLiteral("--config"), notObject }, {}, "tavlora.json" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        EXPECT_FALSE(load(c.arguments, c.environment));
        EXPECT_TRUE(m_error.contains(QLatin1String(c.mentions))) << m_error.toStdString();
    }

    // A settings file value of the wrong kind is refused; an unknown key is only reported.
    const QString wrongKind = writeSettings(R"({"content-server": 8080})");
    EXPECT_FALSE(load({ QStringLiteral("--config"), wrongKind }));
    // The key lacks its hyphen, so it matches no setting and loading still succeeds.
    const QString unknownKey = writeSettings(R"({"contentserver": "https://typo.example/"})");
    EXPECT_TRUE(load({ QStringLiteral("--config"), unknownKey }));
}

// Cast receivers: the option repeats, the other sources separate with commas, and a later
// source's list replaces the earlier one's.
TEST_F(ConfigTest, CastDevicesAreAListThatLaterSourcesReplace)
{
    QProcessEnvironment environment;
    // The blank after the comma is dropped, and the port may be left out.
    environment.insert(QStringLiteral("TAVLORA_CAST_DEVICE"), QStringLiteral("tv.local, 192.168.1.20:8010"));
    const auto fromEnvironment = load({}, environment);
    ASSERT_TRUE(fromEnvironment) << m_error.toStdString();
    EXPECT_EQ(fromEnvironment->castDevices(), (QStringList { QStringLiteral("tv.local"), QStringLiteral("192.168.1.20:8010") }));

    // The same environment is passed again, yet two devices come back and not four: the lists are
    // not joined. The IPv6 address needs its brackets to set its colons apart from the one before
    // the port.
    const auto fromOptions = load({ QStringLiteral("--cast-device"), QStringLiteral("127.0.0.1:9000"),
                                      QStringLiteral("--cast-device"), QStringLiteral("[::1]:9001") },
        environment);
    ASSERT_TRUE(fromOptions) << m_error.toStdString();
    EXPECT_EQ(fromOptions->castDevices(), (QStringList { QStringLiteral("127.0.0.1:9000"), QStringLiteral("[::1]:9001") }));

    // A device is a host with an optional port, so a path after it is refused.
    EXPECT_FALSE(load({ QStringLiteral("--cast-device"), QStringLiteral("tv.local/path") }));
    EXPECT_TRUE(m_error.contains(QLatin1String("--cast-device"))) << m_error.toStdString();
}

// The request deadline: whole seconds from every source, 60 unless given; nonsense stops the start.
TEST_F(ConfigTest, RequestTimeoutIsWholeSecondsFromEverySource)
{
    const auto defaults = load({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->requestTimeoutSeconds(), 60);

    const QString file = writeSettings(R"({ "request-timeout": "15" })");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TAVLORA_REQUEST_TIMEOUT"), QStringLiteral("20"));
    // The same file gives 15 alone, 20 once the variable is set, and 1 with the option on top,
    // which is also the smallest value tried that is accepted.
    EXPECT_EQ(load({ QStringLiteral("--config"), file })->requestTimeoutSeconds(), 15);
    EXPECT_EQ(load({ QStringLiteral("--config"), file }, environment)->requestTimeoutSeconds(), 20);
    EXPECT_EQ(load({ QStringLiteral("--request-timeout"), QStringLiteral("1") }, environment)->requestTimeoutSeconds(), 1);

    // Zero, a negative number, a fraction and a word are each refused; none falls back to the
    // default of 60.
    for (const QString& bad : { QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("1.5"), QStringLiteral("soon") }) {
        EXPECT_FALSE(load({ QStringLiteral("--request-timeout"), bad })) << bad.toStdString();
        EXPECT_TRUE(m_error.contains(QLatin1String("--request-timeout"))) << m_error.toStdString();
    }
}

} // namespace
