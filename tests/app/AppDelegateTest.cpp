/*
 * Checks the application delegate's launch steps, notification routing and badge handling, and
 * then the router alone. A payload enters through the push service's signal or a direct call, and
 * the delegate asks the active test what to do: in the foreground it calls the rebuild callback,
 * otherwise it posts a route. The fixture subscribes to both routes and collects the messages in
 * m_posted, and counts rebuilds in m_rebuilds. Preferences and database are real files in a
 * temporary directory, so tests can reopen them to see what was written.
 */
#include "app/AppDelegate.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "core/Router.h"
#include "library/LibraryDatabase.h"
#include "library/SqliteDatabase.h"
#include "platform/DesktopCastSender.h"
#include "platform/DesktopPushService.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A complete payload that must be routed. The id is a number and animeID a string, so both kinds
// have to be accepted.
QJsonObject episodePayload()
{
    return QJsonObject { { QStringLiteral("aps"),
        QJsonObject { { QStringLiteral("alert"), QStringLiteral("حلقة جديدة") },
            { QStringLiteral("type"), QStringLiteral("ep") }, { QStringLiteral("id"), 5501 },
            { QStringLiteral("animeID"), QStringLiteral("77") },
            { QStringLiteral("animeName"), QStringLiteral("جزيرة الفوانيس") },
            { QStringLiteral("hdURl"), QStringLiteral("hd") },
            { QStringLiteral("image170"), QStringLiteral("https://img.example/170.jpg") },
            { QStringLiteral("epName"), QStringLiteral("الحلقة 1") },
            { QStringLiteral("otherURL"), QStringLiteral("other") },
            { QStringLiteral("sdURl"), QStringLiteral("sd") } } } };
}

// The news counterpart: besides the type it needs just an id and a title.
QJsonObject newsPayload()
{
    return QJsonObject { { QStringLiteral("aps"),
        QJsonObject { { QStringLiteral("type"), QStringLiteral("news") },
            { QStringLiteral("newsID"), QStringLiteral("31") },
            { QStringLiteral("newsTitle"), QStringLiteral("خبر") } } } };
}

// Returns a copy of the payload with one field inside "aps" changed. An undefined value removes
// the field, while an empty string keeps the key, and the routing cases need both.
QJsonObject withAps(QJsonObject payload, const QString& field, const QJsonValue& value)
{
    QJsonObject aps = payload.value(QStringLiteral("aps")).toObject();
    if (value.isUndefined())
        aps.remove(field);
    else
        aps.insert(field, value);
    // toObject() gave a copy, so without this insert the change would be lost.
    payload.insert(QStringLiteral("aps"), aps);
    return payload;
}

class AppDelegateTest : public ::testing::Test {
protected:
    AppDelegateTest()
    {
        // The callbacks read the members when they are called, so a test can switch m_active after
        // construction and reset the counter between cases.
        m_delegate.setActiveTest([this] { return m_active; });
        m_delegate.setRebuildHierarchy([this] { ++m_rebuilds; });
        // Both routes feed the same list, so a message on the wrong route is noticed and not
        // merely missing.
        for (const QString& name : { QString(Router::openEPview), QString(Router::openNewsview) }) {
            m_router.subscribe(
                name, &m_screen, [this](const Router::Message& message) { m_posted.append(message); });
        }
    }

    // The order of the members matters: the directory must exist before the files opened in it,
    // and the delegate comes after the five objects it is given. Destruction runs in reverse, so
    // the directory is removed after its users.
    QTemporaryDir m_dir;
    Preferences m_preferences { m_dir.filePath(QStringLiteral("preferences.json")) };
    LibraryDatabase m_library { m_dir.filePath(QStringLiteral("animeDB.sqlite")) };
    Router m_router;
    DesktopPushService m_push;
    DesktopCastSender m_cast;
    AppDelegate m_delegate { m_preferences, m_library, m_router, m_push, m_cast };

    QObject m_screen; // a screen on display that listens to both routes
    bool m_active = false;
    int m_rebuilds = 0;
    QList<Router::Message> m_posted;
};

TEST_F(AppDelegateTest, StartUpRunsItsStepsInOrder)
{
    QSignalSpy finished(&m_delegate, &AppDelegate::startupFinished);
    bool everythingBeforeLastStep = false;
    // Runs inside launchFinished(), at the moment of the signal. Checking the same conditions
    // after the call would not show that they were met before the last step.
    QObject::connect(&m_delegate, &AppDelegate::startupFinished, [&] {
        // A connection of its own to the library's file: the table must really exist in the
        // database by then.
        SqliteDatabase db(m_library.path());
        everythingBeforeLastStep = m_preferences.isSet(PreferenceKeys::userINFO) && db.open()
            && db.tableExists(QStringLiteral("reportedComments")) && m_push.registered()
            && m_cast.receiverAppId() == QLatin1String("CC1AD845");
    });

    // Launch is given a payload and must store it without posting a route.
    EXPECT_TRUE(m_delegate.launchFinished(newsPayload()));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(everythingBeforeLastStep);
    // Launch writes these two keys and nothing else; the payload waits for the home feed.
    const Preferences stored(m_preferences.filePath());
    EXPECT_EQ(stored.read(PreferenceKeys::layoutLogUnsatisfiable), QJsonValue(false));
    EXPECT_EQ(stored.readObject(PreferenceKeys::userINFO), newsPayload());
    EXPECT_TRUE(m_posted.isEmpty());
}

// Without a payload the key must stay unset, so that its presence tells a launch from a
// notification apart from a normal one.
TEST_F(AppDelegateTest, ANormalStartStoresNoPayload)
{
    m_delegate.launchFinished();
    EXPECT_FALSE(m_preferences.isSet(PreferenceKeys::userINFO));
    EXPECT_TRUE(m_preferences.isSet(PreferenceKeys::layoutLogUnsatisfiable));
}

TEST_F(AppDelegateTest, NotificationRouting)
{
    struct Case {
        std::string name;
        bool active;
        QJsonObject payload;
        QString route; // empty: nothing posted
    };
    // An episode is routed even if otherURL is empty or absent, but not if another of its fields
    // is empty. A type that is unknown or not a string, or fields placed outside "aps", post
    // nothing.
    std::vector<Case> cases {
        { "episode in the foreground", true, episodePayload(), {} },
        { "news in the foreground", true, newsPayload(), {} },
        { "episode opened", false, episodePayload(), Router::openEPview },
        { "episode with empty otherURL", false,
            withAps(episodePayload(), QStringLiteral("otherURL"), QString()), Router::openEPview },
        { "episode without otherURL", false,
            withAps(episodePayload(), QStringLiteral("otherURL"), QJsonValue::Undefined),
            Router::openEPview },
        { "news opened", false, newsPayload(), Router::openNewsview },
        { "news with empty id", false, withAps(newsPayload(), QStringLiteral("newsID"), QString()), {} },
        { "news with empty title", false, withAps(newsPayload(), QStringLiteral("newsTitle"), QString()),
            {} },
        { "unknown type", false, withAps(episodePayload(), QStringLiteral("type"), QStringLiteral("promo")),
            {} },
        { "type of another kind", false, withAps(newsPayload(), QStringLiteral("type"), 1), {} },
        { "no aps", false, QJsonObject { { QStringLiteral("type"), QStringLiteral("ep") } }, {} },
    };
    // Empties one required field at a time, so each is shown to block the route by itself.
    // otherURL is left out because it is optional.
    for (const char* field : { "id", "animeID", "animeName", "hdURl", "image170", "epName", "sdURl" }) {
        cases.push_back({ std::string("episode with empty ") + field, false,
            withAps(episodePayload(), QString::fromLatin1(field), QString()), {} });
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and rebuilds pile up in the fixture, so both are reset before each case.
        m_posted.clear();
        m_rebuilds = 0;
        m_active = c.active;
        emit m_push.notificationReceived(c.payload); // as the platform delivers it
        // Foreground and background exclude each other: a rebuild comes with no route, and a route
        // with no rebuild.
        EXPECT_EQ(m_rebuilds, c.active ? 1 : 0);
        // An assertion, because at(0) below must not run on an empty list.
        ASSERT_EQ(m_posted.size(), c.route.isEmpty() ? 0 : 1);
        if (!c.route.isEmpty()) {
            EXPECT_EQ(m_posted.at(0).name, c.route);
            EXPECT_EQ(m_posted.at(0).sender, &m_delegate);
        }
    }
}

// m_active is false by default, so both payloads are routed, in the order of the calls. The maps
// are compared whole: "id" must arrive as "epid", still a number, and the type and alert text must
// not be passed on.
TEST_F(AppDelegateTest, RoutingDictionaries)
{
    m_delegate.remoteNotificationReceived(episodePayload());
    m_delegate.remoteNotificationReceived(newsPayload());
    ASSERT_EQ(m_posted.size(), 2);
    const QVariantMap episode {
        { QStringLiteral("epid"), 5501 },
        { QStringLiteral("animeID"), QStringLiteral("77") },
        { QStringLiteral("animeName"), QStringLiteral("جزيرة الفوانيس") },
        { QStringLiteral("hdURl"), QStringLiteral("hd") },
        { QStringLiteral("image170"), QStringLiteral("https://img.example/170.jpg") },
        { QStringLiteral("epName"), QStringLiteral("الحلقة 1") },
        { QStringLiteral("otherURL"), QStringLiteral("other") },
        { QStringLiteral("sdURl"), QStringLiteral("sd") },
    };
    EXPECT_EQ(m_posted.at(0).userInfo, episode);
    const QVariantMap news { { QStringLiteral("newsID"), QStringLiteral("31") },
        { QStringLiteral("newsTitle"), QStringLiteral("خبر") } };
    EXPECT_EQ(m_posted.at(1).userInfo, news);
}

// Of the four states only Inactive sets the badge to 0; being active, hidden or suspended leaves
// the 4 alone.
TEST_F(AppDelegateTest, BecomingInactiveClearsTheBadge)
{
    const struct {
        Qt::ApplicationState state;
        int badge;
    } cases[] = { { Qt::ApplicationActive, 4 }, { Qt::ApplicationHidden, 4 }, { Qt::ApplicationSuspended, 4 },
        { Qt::ApplicationInactive, 0 } };
    for (const auto& c : cases) {
        // Set again for each state, so no case depends on the one before it.
        m_push.setBadgeNumber(4);
        m_delegate.applicationStateChanged(c.state);
        EXPECT_EQ(m_push.badgeNumber(), c.badge) << c.state;
    }
}

// Covers the three ways a listener drops out: destroyed, replaced by a second subscription, or
// unsubscribed while it handles a message.
TEST(Router, OnlyCurrentListenersAreReachedOnce)
{
    Router router;
    QObject first;
    int firstCalls = 0;
    int secondCalls = 0;
    {
        // Leaves scope without unsubscribing, so the router has to forget a destroyed receiver by
        // itself.
        QObject gone;
        router.subscribe(QStringLiteral("openEPview"), &gone,
            [](const Router::Message&) { FAIL() << "destroyed receiver reached"; });
    }
    // Subscribing again on every appearance must not deliver twice.
    router.subscribe(QStringLiteral("openEPview"), &first, [&](const Router::Message&) { ++firstCalls; });
    // Same receiver and same name, so this handler takes the place of the one above. If both were
    // kept, the first post would bring firstCalls to 2.
    router.subscribe(QStringLiteral("openEPview"), &first, [&](const Router::Message& message) {
        ++firstCalls;
        EXPECT_EQ(message.userInfo.value(QStringLiteral("epid")), QVariant(QStringLiteral("1")));
        // Changes the subscriptions in the middle of a post; the second listener must still get
        // that message.
        router.unsubscribe(QStringLiteral("openEPview"), &first); // the screen goes away while handling
    });
    // Held by pointer so that it can be destroyed between two posts.
    auto second = std::make_unique<QObject>();
    router.subscribe(
        QStringLiteral("openEPview"), second.get(), [&](const Router::Message&) { ++secondCalls; });
    router.subscribe(
        QStringLiteral("openNewsview"), second.get(), [&](const Router::Message&) { ++secondCalls; });

    // Delivery happens within post(), so the counts can be read right after it: 1 and 1 here, then
    // 1 and 2 once the first listener has left.
    router.post(QStringLiteral("openEPview"), nullptr, { { QStringLiteral("epid"), QStringLiteral("1") } });
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
    router.post(QStringLiteral("openEPview"), nullptr, {});
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 2);

    // The receiver is destroyed with its openNewsview subscription still in place; the count
    // staying at 2 shows that it is no longer called.
    second.reset();
    router.post(QStringLiteral("openNewsview"), nullptr, {});
    EXPECT_EQ(secondCalls, 2);
}

} // namespace
