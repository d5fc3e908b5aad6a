/*
 * Builds the services a screen needs around a test server and a scratch directory, and lets a test
 * drive the screen's life cycle by hand. The constructor derives the configuration first, creates
 * the stores and the API client from it, and then fills the context that the screen factory works
 * with. A separate helper scripts a server with the recorded JSON answers.
 */
#include "ScreenFixture.h"
#include "app/ScreenRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
Config testConfig(const TestHttpServer& server, const QString& dataDir)
{
    Config config;
    // Content and community requests both go to the one test server, so a test scripts all its
    // answers in one place.
    config.set(Config::Key::ContentServer, server.url().toString());
    config.set(Config::Key::CommunityServer, server.url().toString());
    config.set(Config::Key::SupportEmail, QStringLiteral("support@tavlora.test"));
    config.set(Config::Key::StoreUrl, QStringLiteral("https://store.tavlora.test/app"));
    config.set(Config::Key::FileManagerStoreUrl, QStringLiteral("https://store.tavlora.test/files"));
    config.set(Config::Key::Passphrase, QStringLiteral("test pass phrase"));
    config.set(Config::Key::DataDir, dataDir);
    return config;
}
} // namespace

// Members are initialised in the order the class declares them, not the order written here.
// `server` and `dir` must be declared before `config`, and `config` before the members built from
// its paths and addresses.
ScreenFixture::ScreenFixture()
    : config(testConfig(server, dir.path()))
    , preferences(config.preferencesPath())
    , desktop(DesktopSettings::pathIn(config.dataDir()))
    , library(config.libraryPath())
    , watchState(dir.filePath(QStringLiteral("watchState.sqlite")))
    , api(&network, config.contentBase(), config.communityBase(), config.communityRoot())
    , now(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC))
    , factory(&context)
{
    library.CreateDBAndTables();
    context.preferences = &preferences;
    context.library = &library;
    context.api = &api;
    context.connectivity = &connectivity;
    context.shell = &shell;
    context.router = &router;
    context.config = &config;
    context.factory = &factory;
    context.cast = &cast;
    context.desktop = &desktop;
    context.watchState = &watchState;
    context.nowPlaying = &nowPlaying;
    // Reads `now` at each call, so a test moves time by assigning to it. The lambda holds `this`,
    // so the context's clock must not be called after the fixture is gone.
    context.clock = [this] { return now; };
    registerScreens(factory);
}

ScreenFixture::~ScreenFixture() = default;

void ScreenFixture::show(Screen& screen)
{
    screen.willAppear();
    screen.didAppear();
}

void ScreenFixture::hide(Screen& screen)
{
    screen.willDisappear();
    screen.didDisappear();
}

bool ScreenFixture::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // Events are processed while waiting, so network answers and timers can arrive; the result is
    // false if the condition still fails at the time-out.
    return QTest::qWaitFor(condition, timeoutMs);
}

int answerWithRecordedFixtures(TestHttpServer& server)
{
    const QDir fixtures(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tests/fixtures"));
    int scripted = 0;
    for (const QFileInfo& file : fixtures.entryInfoList({ QStringLiteral("*.json") }, QDir::Files)) {
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const ScriptedAnswer answer = ScriptedAnswer::json(in.readAll());
        // This one is served by its path; any other file answers the command it is named after, so
        // getNews.json answers getNews.
        if (file.fileName() == QLatin1String("message.json"))
            server.answerPath(QStringLiteral("/message.json"), answer);
        else
            server.answerCommand(file.completeBaseName(), answer);
        ++scripted;
    }
    // Counts only the files that could be read. It is 0 when the fixtures folder is not found,
    // which a caller can check for.
    return scripted;
}
