#include "TestPictures.h"
#include "WindowFixture.h"

#include "account/ProfilePicture.h"
#include "core/PreferenceKeys.h"
#include "settings/SettingsScreen.h"
#include "ui/AppPalette.h"
#include "ui/NavigationStack.h"
#include "ui/ShellDialog.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>

namespace {

// The settings screen in the real window: read from the right, and switches that show what the
// store says.
class SettingsViewTest : public WindowFixture {
protected:
    SettingsScreen* showSettings()
    {
        shell.replaceFront(f.factory.create(QStringLiteral("settingsView")));
        EXPECT_TRUE(settle());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* view = item(QStringLiteral("settingsView"));
            return view && view->mapToScene({}).x() == 0;
        })) << "the screen slides in";
        // The drawer (loaded just after the first frame) watches every press once it is there.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return findInWindow(window, QStringLiteral("sideDrawer")) != nullptr; }));
        QTest::qWait(100);
        return qobject_cast<SettingsScreen*>(shell.front()->top());
    }
};

TEST_F(SettingsViewTest, TheHeaderAndTheRowsReadFromTheRightWithSwitchesAtTheLeft)
{
    f.preferences.apply({ { "username", "سلمى" }, { "email", "salma@example.test" }, { "Login", "YES" } });
    ASSERT_TRUE(showSettings());
    const double right = window->width();

    QQuickItem* picture = item("userImage");
    ASSERT_TRUE(picture);
    const double pictureLeft = picture->mapToScene({}).x();
    EXPECT_NEAR(pictureLeft + picture->width(), right - 16, 1) << "the picture at the right";
    const QRectF name = drawnText(item("lblUsername"));
    EXPECT_NEAR(name.right(), pictureLeft - 14, 2) << "the name beside it";

    EXPECT_NEAR(drawnText(item("optionsSectionHeader")).right(), right - 16, 2)
        << "headers end at the right edge";
    const QRectF label = drawnText(item("optionRow0Label"));
    EXPECT_NEAR(label.right(), right - 16, 2);
    QQuickItem* toggle = item("darkModeSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_NEAR(toggle->mapToScene({}).x(), 16, 1) << "the switch at the left";
    EXPECT_LT(toggle->mapToScene({}).x() + toggle->width(), label.left());
}

TEST_F(SettingsViewTest, TheDarkModeSwitchRepaintsAtOnceAndARefusedCodeLeavesTheSwitch)
{
    SettingsScreen* screen = showSettings();
    ASSERT_TRUE(screen);
    QQuickItem* view = item("settingsView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->property("color").value<QColor>(), AppPalette::backgroundColor1());

    click("darkModeSwitch");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.preferences.lightPalette(); }));
    EXPECT_EQ(view->property("color").value<QColor>(), QColor(0xef, 0xef, 0xf4));
    EXPECT_FALSE(item("darkModeSwitch")->property("checked").toBool());

    // The children switch follows the finger, then goes back when the code alert is cancelled.
    // (Its row is below the fold: the table is scrolled to it first.)
    item("settingsTable")->setProperty("contentY", 240);
    QTest::qWait(50);
    click("childSwitch");
    EXPECT_TRUE(item("childSwitch")->property("checked").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* cancel = item("alertAction1");
        return cancel && cancel->isVisible() && shell.alertDialog()->shown();
    }));
    EXPECT_EQ(shell.alertDialog()->title(), "انشاء رمز سري");
    QTest::qWait(300); // the dialog's entrance
    click("alertAction1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("childSwitch")->property("checked").toBool(); }));
    EXPECT_FALSE(f.preferences.childrenMode());
}

// The account picture as a server that overwrites it in place serves it: one address, the
// picture's colour as its ETag (when it sends validators), 304 to a request that names it.
struct PictureServer {
    QColor colour = Qt::red;
    bool validators = true;

    [[nodiscard]] ScriptedAnswer answer(const RecordedRequest& request) const
    {
        const QByteArray etag = '"' + colour.name().toLatin1() + '"';
        if (validators && request.header("If-None-Match") == etag)
            return ScriptedAnswer::withType({}, {}, 304);
        ScriptedAnswer answer = ScriptedAnswer::withType("image/png", pngBytes(QSize(8, 8), colour));
        if (validators)
            answer.extraHeaders = { { "ETag", etag }, { kLastModified, kModifiedAt } };
        return answer;
    }
    static constexpr char kLastModified[] = "Last-Modified";
    static constexpr char kModifiedAt[] = "Mon, 03 Jun 2024 10:00:00 GMT";
};

// The signed-in account's picture, served by `pictures`, in the settings header and the side menu.
class AccountPictureTest : public SettingsViewTest {
protected:
    PictureServer pictures;
    const QString path = QStringLiteral("/p/me.png");
    QString address;

    void SetUp() override
    {
        SettingsViewTest::SetUp();
        if (HasFatalFailure())
            return;
        f.server.setHandler([this](const RecordedRequest& request) -> std::optional<ScriptedAnswer> {
            if (request.path == path)
                return pictures.answer(request);
            return std::nullopt;
        });
        address = f.server.url(path).toString();
        f.preferences.apply({ { "Login", "YES" }, { "userid", "7" }, { "uniqid", "u-7" },
            { QString(PreferenceKeys::profilePicture), address } });
    }
    // The colour drawn at the middle of a picture of the window.
    [[nodiscard]] QColor shownColour(const QString& name)
    {
        QQuickItem* picture = item(name);
        if (!picture)
            return {};
        const QPointF centre = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
        return window->grabWindow().pixelColor(centre.toPoint());
    }
    [[nodiscard]] QUrl shownSource(const QString& name) { return item(name)->property("source").toUrl(); }
    [[nodiscard]] qsizetype pictureRequests() const
    {
        const QList<RecordedRequest>& all = f.server.requests();
        return std::count_if(
            all.begin(), all.end(), [&](const RecordedRequest& r) { return r.path == path; });
    }
    void openMenu()
    {
        shell.openMenu(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->onDisplay(); }));
    }
    void closeMenu()
    {
        shell.closeMenu(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->onDisplay(); }));
    }
};

struct PictureCase {
    const char* name;
    bool validators; // the server sends ETag and Last-Modified
    QColor afterUpload; // what it serves at the same address once the upload is done
};
void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class SameAddressUploadTest : public AccountPictureTest,
                              public ::testing::WithParamInterface<PictureCase> { };

// A picture upload answered "Done" with the address the account already had stores nothing new:
// the header and the side menu still ask the server about their cached copy again, show a
// replaced picture at a new local address, and keep an unchanged one as it was.
TEST_P(SameAddressUploadTest, ShowsTheNewPictureInTheHeaderAndTheMenu)
{
    const PictureCase& c = GetParam();
    pictures.validators = c.validators;
    f.server.answerCommand(QStringLiteral("uploadProfilePicture"),
        ScriptedAnswer::json(QJsonObject {
            { "result", QJsonArray { QJsonObject { { "status", "Done" }, { "imageUrl", address } } } } }));

    SettingsScreen* screen = showSettings();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownColour("userImage") == QColor(Qt::red); }));
    const QUrl before = shownSource("userImage");
    openMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownColour("profilePicture") == QColor(Qt::red); }));
    closeMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return images.pending() == 0; }));
    ASSERT_EQ(pictureRequests(), 1) << "downloaded once, then taken from the cache";

    pictures.colour = c.afterUpload;
    f.server.clearRequests();
    profilePicture::upload(f.context, screen->account(), QByteArray("png"));
    ASSERT_TRUE(f.server.waitForRequests(2)) << "the upload, then the picture's address again";
    ASSERT_TRUE(QTest::qWaitFor([&] { return images.pending() == 0; }));
    const RecordedRequest& asked = f.server.lastRequest();
    EXPECT_EQ(asked.path, path);
    EXPECT_EQ(asked.header("If-None-Match"), c.validators ? QByteArray("\"#ff0000\"") : QByteArray());
    EXPECT_EQ(asked.header("If-Modified-Since"),
        c.validators ? QByteArray(PictureServer::kModifiedAt) : QByteArray());

    const bool replaced = c.afterUpload != QColor(Qt::red);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownColour("userImage") == c.afterUpload; }));
    const QUrl after = shownSource("userImage");
    EXPECT_EQ(after.toLocalFile(), before.toLocalFile()) << "the same cache file";
    EXPECT_EQ(after != before, replaced) << "a new local address only for a new picture";
    openMenu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownColour("profilePicture") == c.afterUpload; }));
    EXPECT_EQ(shownSource("profilePicture"), after);
    TestHttpServer::settle(100);
    EXPECT_EQ(f.server.requestCount(), 2) << "the menu takes the refreshed copy from the cache";
}

INSTANTIATE_TEST_SUITE_P(Picture, SameAddressUploadTest,
    ::testing::Values(PictureCase { "replaced", true, Qt::blue }, PictureCase { "unchanged", true, Qt::red },
        PictureCase { "replacedWithoutValidators", false, Qt::blue },
        PictureCase { "unchangedWithoutValidators", false, Qt::red }),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// A picture changed by other means (another device) shows the next time the screen is shown:
// the header asks about its cached copy whenever it appears.
TEST_F(AccountPictureTest, TheHeaderAsksAboutItsCachedPictureEachTimeItAppears)
{
    ASSERT_TRUE(showSettings());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownColour("userImage") == QColor(Qt::red); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return images.pending() == 0; }));
    ASSERT_EQ(pictureRequests(), 1);

    pictures.colour = Qt::blue;
    ASSERT_TRUE(showSettings());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownColour("userImage") == QColor(Qt::blue); }));
    EXPECT_EQ(pictureRequests(), 2);
    EXPECT_EQ(f.server.lastRequest().header("If-None-Match"), "\"#ff0000\"");
}

} // namespace
