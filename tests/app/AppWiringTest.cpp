#include "app/AppServices.h"
#include "ui/UpNext.h"
#include "menu/FrontScreens.h"
#include "platform/MpvPlayer.h"
#include "ui/NavigationStack.h"

#include <QCommandLineParser>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Takes the same way as a start from the command line, so the options are parsed and not set by
// hand. If loading fails, the expectation records it and the test goes on with a default Config.
Config configIn(const QString& dataDir)
{
    QCommandLineParser parser;
    Config::addOptions(parser);
    EXPECT_TRUE(parser.parse({ QStringLiteral("tavlora"), QStringLiteral("--data-dir"), dataDir }));
    QString error;
    const std::optional<Config> config = Config::load(parser, {}, &error);
    EXPECT_TRUE(config) << error.toStdString();
    return config.value_or(Config());
}

// The application's own wiring, as start-up builds it: one push notification reaches the
// screens once.
TEST(AppWiring, AnOpenedNotificationIsRoutedOnce)
{
    QTemporaryDir dir;
    AppServices services(configIn(dir.path()), std::make_unique<QQmlEngine>());
    services.delegate.setActiveTest([] { return false; });
    int episodes = 0;
    QObject screen;
    services.router.subscribe(Router::openEPview, &screen, [&](const Router::Message&) { ++episodes; });

    // otherURL is absent and the id is a string; both are allowed for an episode.
    const QJsonObject payload { { QStringLiteral("aps"),
        QJsonObject { { QStringLiteral("type"), QStringLiteral("ep") },
            { QStringLiteral("id"), QStringLiteral("5") }, { QStringLiteral("animeID"), QStringLiteral("7") },
            { QStringLiteral("animeName"), QStringLiteral("ون") },
            { QStringLiteral("hdURl"), QStringLiteral("hd") },
            { QStringLiteral("image170"), QStringLiteral("i") },
            { QStringLiteral("epName"), QStringLiteral("الحلقة 1") },
            { QStringLiteral("sdURl"), QStringLiteral("sd") } } } };
    // A second connection between service and delegate would make this 2.
    emit services.push.notificationReceived(payload);
    EXPECT_EQ(episodes, 1);
}

TEST(AppWiring, ANotificationInTheForegroundRebuildsTheScreensOnce)
{
    QTemporaryDir dir;
    AppServices services(configIn(dir.path()), std::make_unique<QQmlEngine>());
    services.delegate.setActiveTest([] { return true; });
    // A root has to be installed first, so that there is a top screen to compare with.
    services.shell->installRoot(services.factory.create(homeScreenIdentifier()));
    // Each rebuild puts a new home feed on top of the front stack.
    NavigationStack* front = services.shell->front();
    const Screen* before = front->top();
    // One rebuild may signal a change several times. Collecting distinct new top screens counts
    // the rebuilds instead of the signals.
    QSet<const Screen*> newTops;
    QObject::connect(front, &NavigationStack::changed, [&] {
        if (front->top() != before)
            newTops.insert(front->top());
    });

    emit services.push.notificationReceived(QJsonObject { { QStringLiteral("aps"),
        QJsonObject { { QStringLiteral("type"), QStringLiteral("news") },
            { QStringLiteral("newsID"), QStringLiteral("3") },
            { QStringLiteral("newsTitle"), QStringLiteral("خبر") } } } });
    EXPECT_EQ(newTops.size(), 1);
}

// The desktop's own delivery: a notification the user took is routed once, also while the client
// is in front, and never rebuilds the screens. Its payload has no video-source fields.
TEST(AppWiring, ANotificationTheDesktopShowedIsRoutedOnceEvenInTheForeground)
{
    QTemporaryDir dir;
    AppServices services(configIn(dir.path()), std::make_unique<QQmlEngine>());
    services.delegate.setActiveTest([] { return true; });
    int rebuilds = 0;
    services.delegate.setRebuildHierarchy([&rebuilds] { ++rebuilds; });
    QList<QVariantMap> routed;
    QObject screen;
    services.router.subscribe(Router::openEPview, &screen,
        [&](const Router::Message& message) { routed.append(message.userInfo); });

    services.push.open(QJsonObject { { QStringLiteral("aps"),
        QJsonObject { { QStringLiteral("type"), QStringLiteral("ep") },
            { QStringLiteral("id"), QStringLiteral("902") },
            { QStringLiteral("animeID"), QStringLiteral("42") },
            { QStringLiteral("animeName"), QStringLiteral("س") },
            { QStringLiteral("epName"), QStringLiteral("ح") },
            { QStringLiteral("image170"), QStringLiteral("i") } } } });
    ASSERT_EQ(routed.size(), 1);
    EXPECT_EQ(routed.first().value(QStringLiteral("epid")).toString(), QStringLiteral("902"));
    EXPECT_EQ(rebuilds, 0);
    // The screens reach the desktop switches of this data folder.
    EXPECT_EQ(services.context.desktop, &services.desktopSettings);
}

// The desktop follows the window's player while it is open, and its stop leaves the player as
// the window's own way out does.
TEST(AppWiring, TheDesktopFollowsTheWindowsPlayer)
{
    QTemporaryDir dir;
    AppServices services(configIn(dir.path()), std::make_unique<QQmlEngine>());
    auto player = std::make_unique<MpvPlayer>(MpvPlayer::Output::Headless);
    services.shell->setVideoPlayer(player.get());
    EXPECT_EQ(services.nowPlaying.localPlayer(), player.get());
    QSignalSpy closeAsked(services.shell.get(), &QmlShell::videoCloseRequested);
    services.nowPlaying.stop();
    EXPECT_EQ(closeAsked.count(), 1);

    player.reset();
    EXPECT_EQ(services.shell->videoPlayer(), nullptr);
    EXPECT_EQ(services.nowPlaying.localPlayer(), nullptr);
    EXPECT_FALSE(services.nowPlaying.active());
}

// The desktop's "next" is on while what plays has a next episode, plays it, and goes off with
// the offer; the end of an episode on the receiver starts the card's countdown.
TEST(AppWiring, TheDesktopsNextPlaysTheNextEpisode)
{
    QTemporaryDir dir;
    AppServices services(configIn(dir.path()), std::make_unique<QQmlEngine>());
    UpNext& upNext = services.shell->upNext();
    EXPECT_FALSE(services.nowPlaying.canGoNext());
    QObject owner;
    int plays = 0;
    upNext.offer(&owner, UpNext::Offer { QStringLiteral("الحلقة 2"), [] { return true; }, [&plays] { ++plays; } });
    EXPECT_TRUE(services.nowPlaying.canGoNext());
    services.nowPlaying.next();
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(services.nowPlaying.canGoNext());

    upNext.offer(&owner, UpNext::Offer { QStringLiteral("الحلقة 3"), [] { return true; }, [&plays] { ++plays; } });
    emit services.cast.mediaFinished();
    EXPECT_TRUE(upNext.cardShown());
    upNext.clear();
}

} // namespace
