#include "platform/DesktopCastSender.h"
#include "platform/ImageLoader.h"
#include "platform/cast/CastDiscovery.h"
#include "ui/QmlShell.h"
#include "ui/UpNext.h"

#include "QmlWarnings.h"
#include "cast/FakeCastReceiver.h"

#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Discovery the test drives: it counts starts and stops and announces what it is told to.
class ScriptedDiscovery final : public CastDiscovery {
public:
    // Returning true is what makes the sender report that it is searching.
    bool start() override
    {
        ++starts;
        running = true;
        return true;
    }
    void stop() override { running = false; }
    void announce(const QString& key, const QString& name, quint16 port)
    {
        // The host is the same for every announcement, so receivers here differ only by key, name
        // and port.
        emit found(key, name, QStringLiteral("127.0.0.1"), port);
    }
    void withdraw(const QString& key) { emit lost(key); }

    int starts = 0;
    bool running = false;
};

// The visible Text items under `root`, by the item tree (delegates included).
QList<QQuickItem*> textItems(QQuickItem* root)
{
    QList<QQuickItem*> found;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        // A hidden item ends the walk for its whole branch, so texts below it are not reported
        // either.
        if (!child->isVisible())
            continue;
        // Items are recognised by having a `textFormat` property, which needs no C++ type for the
        // QML element.
        if (child->property("textFormat").isValid())
            found.append(child);
        // The walk also goes below an item that was itself a text.
        found += textItems(child);
    }
    return found;
}

QStringList texts(QQuickItem* root)
{
    QStringList found;
    for (QQuickItem* item : textItems(root))
        found.append(item->property("text").toString());
    return found;
}

// Every text that looks like markup is drawn as plain text.
void expectMarkupShownPlain(QQuickItem* root)
{
    // This passes when no text contains '<', so callers first check that the marked-up text is on
    // screen.
    for (QQuickItem* item : textItems(root)) {
        if (item->property("text").toString().contains(QLatin1Char('<'))) {
            // A QML Text defaults to automatic format detection, which would render such a string
            // as styled text.
            EXPECT_EQ(item->property("textFormat").toInt(), Qt::PlainText)
                << item->property("text").toString().toStdString();
        }
    }
}

// Gives each test a sender with one configured receiver, which really listens, and a discovery
// that finds nothing until told to.
class CastOverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QmlShell::setUpQuick(); }

    void SetUp() override
    {
        // The receiver listens first because its address is handed to the sender below.
        ASSERT_TRUE(receiver.listen());
        sender.setTiming({ 100, 1500, 3000 });
        sender.setup(QStringLiteral("CC1AD845"));
        sender.setConfiguredDevices({ receiver.address() });
        auto owned = std::make_unique<ScriptedDiscovery>();
        // The plain pointer is taken before the move, which leaves `owned` null. The sender owns
        // the discovery from then on, so the pointer is good only while the sender keeps it.
        discovery = owned.get();
        sender.setDiscovery(std::move(owned));
    }

    FakeCastReceiver receiver;
    DesktopCastSender sender;
    ScriptedDiscovery* discovery = nullptr;
};

// The network is searched only while the chooser is open; what it finds joins the configured
// receivers, and a receiver that goes away leaves the list.
TEST_F(CastOverlayTest, DiscoveryRunsOnlyWhileTheChooserIsOpen)
{
    // Handing over a discovery does not start it; opening the chooser does.
    EXPECT_EQ(discovery->starts, 0);
    ASSERT_TRUE(sender.showDeviceChooser());
    EXPECT_TRUE(discovery->running);
    EXPECT_TRUE(sender.searching());
    discovery->announce(QStringLiteral("tv-1"), QStringLiteral("تلفاز الصالة"), 8009);
    // The same key announced twice stays one row: one configured receiver, tv-1 and tv-2 make 3,
    // not 4.
    discovery->announce(QStringLiteral("tv-1"), QStringLiteral("تلفاز الصالة"), 8009);
    discovery->announce(QStringLiteral("tv-2"), QString(), 8010);
    ASSERT_EQ(sender.deviceList().size(), 3);
    EXPECT_TRUE(sender.deviceList().at(0).configured);
    EXPECT_EQ(sender.deviceList().at(1).name, QStringLiteral("تلفاز الصالة"));
    EXPECT_EQ(sender.deviceList().at(2).name, QStringLiteral("127.0.0.1")); // no name: its address
    discovery->withdraw(QStringLiteral("tv-2"));
    EXPECT_EQ(sender.deviceList().size(), 2);

    sender.closeChooser();
    EXPECT_FALSE(discovery->running);
    EXPECT_FALSE(sender.searching());
}

// The chooser lists receivers by their own names, never as markup; connecting from it opens the
// session, and a load brings up the expanded controls with the media's titles and its timeline.
TEST_F(CastOverlayTest, ChooserAndExpandedControlsShowTheSession)
{
    QmlWarnings warnings;
    QTemporaryDir dir;
    QNetworkAccessManager network;
    ImageLoader images(&network, dir.filePath(QStringLiteral("images")));
    UpNext upNext;
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(420, 800);
    window.show();
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Tavlora/Ui/CastOverlay.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        { { "cast", QVariant::fromValue(&sender) }, { "images", QVariant::fromValue(&images) },
            { "upNext", QVariant::fromValue(&upNext) } }));
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* overlay = qobject_cast<QQuickItem*>(object.get());
    overlay->setParentItem(window.contentItem());
    overlay->setSize(window.size());

    ASSERT_TRUE(sender.showDeviceChooser());
    discovery->announce(QStringLiteral("tv-1"), QStringLiteral("<b>TV</b><img src=x>"), 8009);
    QTest::qWait(50);
    const QStringList shown = texts(overlay);
    EXPECT_TRUE(shown.contains(QStringLiteral("<b>TV</b><img src=x>"))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(receiver.address())) << shown.join(" | ").toStdString();
    expectMarkupShownPlain(overlay);

    sender.connectDevice(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.hasSession(); }, 5000));
    EXPECT_FALSE(sender.chooserOpen());
    CastMediaInformation media;
    media.contentId = QStringLiteral("http://127.0.0.1:1/ep.mp4");
    media.contentType = QStringLiteral("video/mp4");
    media.title = QStringLiteral("الحلقة 3");
    media.subtitle = QStringLiteral("<i>عنوان</i>");
    sender.loadMedia(media);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.duration() > 0; }, 5000));
    QTest::qWait(50);

    auto* controls = overlay->findChild<QQuickItem*>(QStringLiteral("castControls"));
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->isVisible());
    const QStringList remote = texts(controls);
    EXPECT_TRUE(remote.contains(QStringLiteral("الحلقة 3")));
    EXPECT_TRUE(remote.contains(QStringLiteral("<i>عنوان</i>")));
    expectMarkupShownPlain(controls);
    auto* timeline = overlay->findChild<QQuickItem*>(QStringLiteral("castTimeline"));
    ASSERT_TRUE(timeline);
    EXPECT_DOUBLE_EQ(timeline->property("to").toDouble(), receiver.mediaDuration);
    receiver.sendMediaStatus(QStringLiteral("PAUSED"), 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return timeline->property("value").toDouble() == 600; }, 5000));
    EXPECT_EQ(overlay->findChild<QQuickItem*>(QStringLiteral("castElapsed"))->property("text").toString(),
        QStringLiteral("10:00"));

    // A stream whose duration the receiver does not know: the knob stays at the start of its bar
    // and no total is shown, while the time played still counts.
    receiver.mediaDuration = 0;
    sender.loadMedia(media);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.duration() == 0; }, 5000));
    receiver.sendMediaStatus(QStringLiteral("PAUSED"), 75);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.position() == 75; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(timeline->property("visualPosition").toDouble(), 0);
    EXPECT_EQ(
        overlay->findChild<QQuickItem*>(QStringLiteral("castTotal"))->property("text").toString(), QString());
    EXPECT_EQ(overlay->findChild<QQuickItem*>(QStringLiteral("castElapsed"))->property("text").toString(),
        QStringLiteral("1:15"));

    // The receiver played the episode to its end with a next one offered: the card shows over
    // the remote, with the next episode's name, and plays it on "play now".
    int plays = 0;
    upNext.offer(&sender, UpNext::Offer { QStringLiteral("الحلقة 4"), [] { return true; }, [&plays] { ++plays; } });
    upNext.videoEnded();
    QTest::qWait(50);
    auto* card = overlay->findChild<QQuickItem*>(QStringLiteral("upNextCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    const QStringList onCard = texts(card);
    EXPECT_TRUE(onCard.contains(QStringLiteral("الحلقة التالية خلال 10"))) << onCard.join(" | ").toStdString();
    EXPECT_TRUE(onCard.contains(QStringLiteral("الحلقة 4")));
    auto* playNow = overlay->findChild<QQuickItem*>(QStringLiteral("upNextPlayNow"));
    ASSERT_TRUE(playNow);
    QTest::mouseClick(&window, Qt::LeftButton, {}, playNow->mapToScene(playNow->boundingRect().center()).toPoint());
    EXPECT_EQ(plays, 1);
    QTest::qWait(50);
    EXPECT_FALSE(card->isVisible());

    sender.disconnectDevice();
    QTest::qWait(50);
    EXPECT_FALSE(controls->isVisible());
    EXPECT_EQ(warnings.take(), QStringList());
}

} // namespace
