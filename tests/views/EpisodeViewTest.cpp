#include "WindowFixture.h"
#include "TestPictures.h"

#include "VideoAnswer.h"
#include "core/PreferenceKeys.h"
#include "ui/ShellDialog.h"
#include "episode/EpisodeScreen.h"

#include <QImage>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

namespace {

QByteArray pngBytes()
{
    // The leading :: picks the helper outside this namespace, which takes a size and a colour,
    // over the function of the same name being defined here.
    return ::pngBytes(QSize(64, 36), QColor(200, 40, 40));
}

class EpisodeViewTest : public WindowFixture {
protected:
    void showEpisode()
    {
        // Scripted before the screen is made, since the screen's inputs already point at this
        // address.
        f.server.answerPath(QStringLiteral("/ep/170.png"), ScriptedAnswer::withType("image/png", pngBytes()));
        auto screen = f.factory.create(QStringLiteral("EPDetails"),
            { { "epID", "9051" }, { "animeID", "412" }, { "animeName", QStringLiteral("جزيرة الفوانيس") },
                { "epName", QStringLiteral("الحلقة 3") }, { "epImage", f.server.url("/ep/170.png").toString() } });
        // Taken before the move below empties the pointer. The shell owns the screen from then on,
        // and this member only borrows it.
        episode = qobject_cast<EpisodeScreen*>(screen.get());
        shell.replaceFront(std::move(screen));
        ASSERT_TRUE(settle());
        // An ASSERT that fails in a helper ends the helper, not the test that called it, so tests
        // still check the items they use.
        ASSERT_TRUE(QTest::qWaitFor([&] { return images.pending() == 0 && f.api.inFlight() == 0; }));
    }
    EpisodeScreen* episode = nullptr;
    // The backdrop's picture has arrived.
    bool backdropShown()
    {
        return QTest::qWaitFor([&] {
            QQuickItem* backdrop = item(QStringLiteral("backgroundImage"));
            return backdrop && backdrop->property("status").toInt() == 1; // Image.Ready
        });
    }
};

TEST_F(EpisodeViewTest, ThePictureSitsAtTheRightWithTheNameBesideItOverItsBlurredCopy)
{
    showEpisode();
    EXPECT_TRUE(backdropShown());
    QQuickItem* picture = item(QStringLiteral("epviewImage"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->property("ready").toBool(); }));
    const double pictureLeft = picture->mapToScene({}).x();
    // The picture ends 14 short of the window's right edge: in a window 400 wide, at 386, give or
    // take 1.
    EXPECT_NEAR(pictureLeft + picture->width(), window->width() - 14, 1);
    const QRectF name = drawnText(item(QStringLiteral("lblanimeName")));
    // Measured on the drawn text, because the label item can be wider than its words. A picture
    // starting at 300 wants the name to end near 288.
    EXPECT_NEAR(name.right(), pictureLeft - 12, 2) << "the name ends beside the picture";
    EXPECT_TRUE(item(QStringLiteral("playView"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("downloadView"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("castButton"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("promptRow")));
}

TEST_F(EpisodeViewTest, HiddenPicturesKeepThePlaceholderWhileTheBackdropBlursThePicture)
{
    // Both settings are written before the screen is built, so it starts with them.
    f.preferences.setFlag(PreferenceKeys::hideImage, true);
    f.preferences.write(PreferenceKeys::settingsDic, QJsonObject { { "HidePlayButton", "1" } });
    showEpisode();
    EXPECT_TRUE(backdropShown());
    QQuickItem* picture = item(QStringLiteral("epviewImage"));
    ASSERT_TRUE(picture);
    // The picture item never gets an address, while the backdrop check above proves that the same
    // picture was fetched for the blur.
    EXPECT_EQ(picture->property("source").toUrl(), QUrl());
    EXPECT_FALSE(picture->property("ready").toBool());
    EXPECT_FALSE(item(QStringLiteral("playView"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("downloadView"))->isVisible());
}

// While the episode is made ready the ring fills with "يرجى الانتظار" under it; then, with no
// download manager to hand it to, the alert asks for one.
TEST_F(EpisodeViewTest, TheRingShowsItsLabelUnderItWhileTheDownloadIsMadeReady)
{
    showEpisode();
    ASSERT_TRUE(episode);
    episode->setRingStepInterval(8);
    f.server.answerCommand(QStringLiteral("getVideoURL"),
        ScriptedAnswer::withType("text/plain",
            videoAnswer::sealed(videoAnswer::result({ { "url", "http://127.0.0.1:1/v/9051-hd.mp4" } }))));
    click(QStringLiteral("downloadHD"));

    // Shown, and laid out under the ring: on a loaded machine the label can be visible a frame
    // before the overlay's layout has placed it.
    QQuickItem* label = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        label = item(QStringLiteral("progressLabel"));
        QQuickItem* shownRing = item(QStringLiteral("progressRing"));
        return label && label->isVisible() && shownRing
            && label->mapToScene({}).y() >= shownRing->mapToScene({ 0, shownRing->height() }).y();
    }));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("يرجى الانتظار"));
    QQuickItem* ring = item(QStringLiteral("progressRing"));
    ASSERT_TRUE(ring && ring->isVisible());
    EXPECT_GE(label->mapToScene({}).y(), ring->mapToScene({ 0, ring->height() }).y()) << "under the ring";
    EXPECT_NEAR(label->mapToScene({ label->width() / 2, 0 }).x(), ring->mapToScene({ ring->width() / 2, 0 }).x(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return shell.alertDialog()->shown(); }, 5000));
    EXPECT_EQ(shell.alertDialog()->title(), QStringLiteral("يجب اولا تحميل تطبيق مدير الملفات"));
    EXPECT_FALSE(item(QStringLiteral("progressOverlay"))->isVisible());
}

} // namespace
