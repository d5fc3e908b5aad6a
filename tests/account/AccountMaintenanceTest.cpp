/*
 * Drives the account changes (name, password, picture) through a recording shell and a scripted
 * server, then checks the alerts shown, the exact request contents and the stored preferences. A
 * test scripts the server's answer first, then presses a button on the pending prompt or sheet,
 * and waits for the exchange before looking at its effects. The shell, server and preferences
 * belong to one fixture and accumulate over a test, so request and alert counts are running
 * totals.
 */
#include "AccountTestSupport.h"

#include "account/AccountMaintenance.h"
#include "account/PicturePickerScreen.h"
#include "account/ProfilePicture.h"
#include "core/PreferenceKeys.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace accountTest;

namespace {

// Alerts are compared as title, a bar, then message; nothing before the bar means the alert has no
// title.
const QString kUntitledTryAgain = QStringLiteral("|حدث خطأ يرجى المحاولة مرة أخرى");

// Wraps one status object in the list under "result". Title and message are present even when left
// out, as empty strings.
QJsonObject verdict(const QString& status, const QString& title = {}, const QString& message = {})
{
    return { { "result",
        QJsonArray { QJsonObject { { "status", status }, { "title", title }, { "message", message } } } } };
}

// The settings screen stands in: the changes act for whatever screen starts them.
class AccountMaintenanceTest : public ::testing::Test {
protected:
    AccountMaintenanceTest()
        : from(h.createWithSampleInputs(QStringLiteral("mainV")))
    {
        // These values come back in the expected requests: userid as userID=7, uniqid as
        // uniqID=u-7 and username as oldUsername=trinity.
        h.preferences.apply({ { PreferenceKeys::userid, QStringLiteral("7") },
            { PreferenceKeys::uniqid, QStringLiteral("u-7") }, { PreferenceKeys::username, QStringLiteral("trinity") },
            { PreferenceKeys::password, QStringLiteral("as signed in") }, { PreferenceKeys::Login, QStringLiteral("YES") } });
    }

    // Declared before the screen because the screen is created from it; members are destroyed in
    // reverse, so the screen goes first.
    ScreenFixture h;
    std::unique_ptr<Screen> from;
};

TEST_F(AccountMaintenanceTest, ANewNameIsCheckedSentAsTypedAndStoredOnlyWhenAccepted)
{
    accountMaintenance::changeUsername(*from);
    const auto* prompt = h.shell.pendingAlert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title, QStringLiteral("تغيير اسم المستخدم"));
    EXPECT_EQ(prompt->message, QStringLiteral("🔴 يمكنك تغيير الاسم مرة واحدة فقط."));
    ASSERT_EQ(prompt->fields.size(), 1);
    EXPECT_EQ(prompt->fields.at(0).placeholder, QStringLiteral("الاسم الجديد"));

    // Two and twenty-one characters are refused before any request.
    const QString refused = QStringLiteral("خطأ|اسم المستخدم يجب أن يكون اكثر من حرفين وأقل من 20 حرف.");
    for (const QString& name : { QStringLiteral("ab"), QString(21, QLatin1Char('n')) }) {
        ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { name }));
        EXPECT_EQ(lastAlert(h.shell), refused);
        // Closes the refusal so that a new prompt can be opened; the one opened after the last
        // round serves the first case below.
        ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
        accountMaintenance::changeUsername(*from);
    }
    EXPECT_TRUE(h.server.requests().isEmpty());

    struct Case {
        QJsonObject answer;
        QString alert; // empty: nothing shown
        QString stored;
    };
    // A refusal shows the server's own title and message. An unknown status, or a list entry that
    // is a string and not an object, changes nothing and shows nothing. The accepted case stands
    // last because it replaces the stored name, which the earlier cases expect to still be
    // "trinity".
    const Case cases[] = {
        { verdict(QStringLiteral("false"), QStringLiteral("خطأ"), QStringLiteral("مرة واحدة فقط")),
            QStringLiteral("خطأ|مرة واحدة فقط"), QStringLiteral("trinity") },
        { verdict(QStringLiteral("maybe")), {}, QStringLiteral("trinity") },
        { { { "result", QJsonArray { QStringLiteral("true") } } }, {}, QStringLiteral("trinity") },
        { verdict(QStringLiteral("true")), QStringLiteral("|تم تغيير اسم المستخدم."), QStringLiteral(" neo ") },
    };
    qsizetype sent = 0;
    for (const Case& c : cases) {
        // Counted while the prompt is already open, so an unchanged count afterwards means the
        // answer added no alert.
        const qsizetype before = h.shell.alerts.size();
        h.server.answerCommand(QStringLiteral("changeUsername"), json(c.answer));
        ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral(" neo ") }));
        ASSERT_TRUE(answered(h, ++sent));
        if (c.alert.isEmpty())
            EXPECT_EQ(h.shell.alerts.size(), before);
        else
            EXPECT_EQ(lastAlert(h.shell), c.alert);
        EXPECT_EQ(h.preferences.readString(PreferenceKeys::username), c.stored);
        // Empties whatever is still pending, so the next press reaches the new prompt and not a
        // leftover alert.
        while (h.shell.hasPending())
            h.shell.press(QStringLiteral("موافق"));
        accountMaintenance::changeUsername(*from);
    }
    // The surrounding spaces travel as %20, proving the name is not trimmed, and the parameters
    // stand in alphabetical order.
    EXPECT_EQ(h.server.requests().at(0).body,
        "command=changeUsername&newUsername=%20neo%20&oldUsername=trinity&uniqID=u-7&userID=7");

    // A failed status takes the general error path: the prompt left open by the loop sends "neo2",
    // and the name accepted before it must survive.
    h.server.answerCommand(QStringLiteral("changeUsername"), ScriptedAnswer::json(QByteArray("{}"), 503));
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral("neo2") }));
    ASSERT_TRUE(answered(h, ++sent));
    EXPECT_EQ(lastAlert(h.shell), kUntitledTryAgain);
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::username), QStringLiteral(" neo "));
}

TEST_F(AccountMaintenanceTest, APasswordChangeChecksBothFieldsAndStoresNothing)
{
    accountMaintenance::changePassword(*from);
    const auto* prompt = h.shell.pendingAlert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title, QStringLiteral("تغيير كلمة المرور"));
    ASSERT_EQ(prompt->fields.size(), 2);
    EXPECT_TRUE(prompt->fields.at(0).secure && prompt->fields.at(1).secure);
    EXPECT_EQ(prompt->fields.at(0).placeholder, QStringLiteral("كلمة المرور القديمة"));
    EXPECT_EQ(prompt->fields.at(1).placeholder, QStringLiteral("كلمة المرور الجديدة"));

    // The old password has five characters, one short of the minimum, so a long enough new one
    // does not help.
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral("12345"), QStringLiteral("long enough") }));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("تنبيه|كلمة المرور يجب أن لا تكون أقل من 6 حروف."));
    EXPECT_TRUE(h.server.requests().isEmpty());

    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
    h.server.answerCommand(QStringLiteral("changeUserPassword"), json(verdict(QStringLiteral("true"))));
    accountMaintenance::changePassword(*from);
    // " old 1" reaches exactly six characters by counting its spaces. The ampersand must be sent
    // as %26, or it would split the form body into another parameter.
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral(" old 1"), QStringLiteral("new&pass") }));
    ASSERT_TRUE(answered(h, 1));
    EXPECT_EQ(h.server.requests().at(0).body,
        "command=changeUserPassword&newPassword=new%26pass&oldPassword=%20old%201&uniqID=u-7&userID=7");
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("|تم تغيير كلمة المرور."));
    // Even an accepted change leaves the stored password as it was at sign-in.
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::password), QStringLiteral("as signed in"));
}

class PictureTest : public AccountMaintenanceTest {
protected:
    // A picture file of the given size in the fixture's folder.
    QUrl pictureFile(const QSize& size, const char* format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = h.dir.filePath(QStringLiteral("picked.") + QString::fromLatin1(format).toLower());
        // An EXPECT, since gtest's ASSERT macros can only be used in functions returning void.
        EXPECT_TRUE(image.save(path, format));
        return QUrl::fromLocalFile(path);
    }
    // The picker the sheet's album action opens, on display.
    PicturePickerScreen* openPicker()
    {
        // Goes the way a user does: opens the sheet, presses the album action and takes the screen
        // the shell was asked to present. Returns null when nothing, or some other screen, was
        // presented, so callers assert the result before using it.
        accountMaintenance::changePicture(*from, Shell::Anchor { { 50, 60 } });
        EXPECT_TRUE(h.shell.press(QStringLiteral("اختيار من البوم الصور")));
        const auto* shown = h.shell.lastPresentation();
        auto* picker = shown ? qobject_cast<PicturePickerScreen*>(shown->screen.data()) : nullptr;
        if (picker)
            ScreenFixture::show(*picker);
        return picker;
    }

    // The stage changes some time after a file is opened, so this waits for it; false means it was
    // not reached in time.
    static bool reached(PicturePickerScreen* picker, const QString& stage)
    {
        return ScreenFixture::waitFor([picker, stage] { return picker->stage() == stage; });
    }
};

TEST_F(PictureTest, TheSheetOffersTheAlbumAndTheCameraOnlyWhereThereIsOne)
{
    accountMaintenance::changePicture(*from, Shell::Anchor { { 50, 60 } });
    ASSERT_TRUE(h.shell.pendingSheet());
    // Copied, so that it stays readable after the press further down has answered the sheet.
    const Shell::Sheet sheet = *h.shell.pendingSheet();
    EXPECT_TRUE(sheet.title.isEmpty() && sheet.message.isEmpty());
    QStringList titles;
    for (const auto& action : sheet.actions)
        titles.append(action.title);
    // The camera goes between the two fixed actions: cancel, camera, album. Asking for
    // availability here lets the test pass on machines with and without one.
    QStringList expected { QStringLiteral("إلغاء"), QStringLiteral("اختيار من البوم الصور") };
    if (profilePicture::cameraAvailable())
        expected.insert(1, QStringLiteral("التقاط صورة"));
    EXPECT_EQ(titles, expected);
    ASSERT_TRUE(sheet.anchor);
    EXPECT_EQ(sheet.anchor->point, QPointF(50, 60));

    ASSERT_TRUE(h.shell.press(QStringLiteral("اختيار من البوم الصور")));
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->kind, RecordingShell::Presentation::Kind::Modal);
    EXPECT_EQ(h.shell.lastPresentation()->inputs.value(QStringLiteral("source")), QStringLiteral("library"));
}

// The question goes through Qt Multimedia's QML module: were it not found, or the question not
// understood, the sheet would quietly never offer the camera.
TEST(CameraQuestionTest, QtMultimediaIsAskedWhetherACameraExists)
{
    const std::optional<int> cameras = profilePicture::cameraCount();
    // No value means the question itself failed, which differs from a count of zero. It must be
    // ruled out before the count is read.
    ASSERT_TRUE(cameras.has_value());
    EXPECT_GE(*cameras, 0);
    EXPECT_EQ(profilePicture::cameraAvailable(), *cameras > 0);
}

TEST_F(PictureTest, APictureIsSentAsAPngOneHundredEightyWideInTheServersPartOrderAndItsUrlKept)
{
    auto* picker = openPicker();
    ASSERT_TRUE(picker);
    h.server.answerCommand(QStringLiteral("uploadProfilePicture"),
        json({ { "result", QJsonArray { QJsonObject { { "status", "Done" }, { "imageUrl", "http://x/p/7.png" } } } } }));
    picker->openFile(pictureFile({ 1000, 500 }));
    ASSERT_TRUE(reached(picker, QStringLiteral("cropping")));
    // A picture of this size is previewed at its full size, so the crop below covers all of it.
    EXPECT_EQ(picker->previewSize(), QSize(1000, 500));
    picker->crop(QRectF(0, 0, 1000, 500));
    // Checked without waiting after the crop: the picker leaves before the upload has been
    // answered.
    EXPECT_TRUE(h.shell.log.last().startsWith(QStringLiteral("dismiss:")));
    ASSERT_TRUE(h.server.waitForRequests(1));
    // A recorded request only shows that the upload went out; the address is stored once its
    // answer has been handled.
    ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.preferences.isSet(PreferenceKeys::profilePicture); }));

    const RecordedRequest& sent = h.server.requests().at(0);
    ASSERT_EQ(sent.parts.size(), 4);
    const QStringList names { sent.parts[0].name, sent.parts[1].name, sent.parts[2].name, sent.parts[3].name };
    EXPECT_EQ(names, (QStringList { "command", "uid", "uniqID", "file" }));
    EXPECT_EQ(sent.parts[0].data, "uploadProfilePicture");
    EXPECT_EQ(sent.parts[1].data, "7");
    EXPECT_EQ(sent.parts[2].data, "u-7");
    // The part is named and typed as JPEG while its bytes are PNG. The test holds both, so
    // changing either one alone fails here.
    EXPECT_EQ(sent.parts[3].fileName, QStringLiteral("temp.jpeg"));
    EXPECT_EQ(sent.parts[3].contentType, "image/jpeg");
    // QBuffer takes a non-const array, but the reader only reads from it.
    QBuffer buffer(const_cast<QByteArray*>(&sent.parts[3].data));
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "png");
    // 1000 by 500 scaled to a width of 180 gives a height of 500 * 180 / 1000 = 90.
    EXPECT_EQ(reader.size(), QSize(180, 90));
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::profilePicture), QStringLiteral("http://x/p/7.png"));
}

TEST_F(PictureTest, OnlyADoneAnswerChangesThePictureAndWithoutAUrlRemovesIt)
{
    // Starts with a stored picture, so that keeping it and removing it can be told apart.
    h.preferences.write(PreferenceKeys::profilePicture, QStringLiteral("http://x/old.png"));
    // The pixels are left unset because only the server's answer matters here.
    const QByteArray png = profilePicture::prepare(QImage(QSize(360, 360), QImage::Format_RGB32), QRect(0, 0, 360, 360));
    struct Case {
        const char* why;
        ScriptedAnswer answer;
        bool kept;
    };
    // The removing case must stay last: the others expect the picture to be still stored, and
    // nothing writes it again between rounds.
    const Case cases[] = {
        { "Error", json({ { "result", QJsonArray { QJsonObject { { "status", "Error" } } } } }), true },
        { "not a list", json({ { "result", QJsonObject { { "status", "Done" } } } }), true },
        { "a failed upload", ScriptedAnswer::json(QByteArray("{}"), 500), true },
        { "Done without imageUrl", json({ { "result", QJsonArray { QJsonObject { { "status", "Done" } } } } }), false },
    };
    qsizetype sent = 0;
    for (const Case& c : cases) {
        h.server.answerCommand(QStringLiteral("uploadProfilePicture"), c.answer);
        profilePicture::upload(h.context, from->account(), png);
        ASSERT_TRUE(h.server.waitForRequests(++sent)) << c.why;
        // The kept cases leave no visible change to wait for, so the end of the exchange is
        // awaited instead.
        ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; })) << c.why;
        EXPECT_EQ(h.preferences.isSet(PreferenceKeys::profilePicture), c.kept) << c.why;
    }
    // None of these outcomes is told to the user, the failed upload included.
    EXPECT_TRUE(h.shell.alerts.isEmpty());
}

TEST_F(PictureTest, AFileThatIsNotAPictureSendsNothingAndSaysWhy)
{
    auto* picker = openPicker();
    ASSERT_TRUE(picker);
    const QString path = h.dir.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are notes, not a picture");
    // Closing flushes the text to disk before the picker reads the file.
    file.close();
    picker->openFile(QUrl::fromLocalFile(path));
    ASSERT_TRUE(ScreenFixture::waitFor([this] { return !h.shell.alerts.isEmpty(); }));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("|") + PicturePickerScreen::kNotAPicture);
    EXPECT_TRUE(h.shell.log.last().startsWith(QStringLiteral("dismiss:")));
    // The same picker is used again for a file that does not exist. Alerts are never removed from
    // the record, so the second one brings the count to two.
    picker->openFile(QUrl::fromLocalFile(h.dir.filePath(QStringLiteral("missing.jpg"))));
    ASSERT_TRUE(ScreenFixture::waitFor([this] { return h.shell.alerts.size() == 2; }));
    // Gives a request sent by mistake time to arrive before its absence is checked.
    QTest::qWait(50);
    EXPECT_TRUE(h.server.requests().isEmpty());
}

TEST_F(PictureTest, ALargeJpegIsReadAtItsPreviewSize)
{
    // The loader reports the file's full size next to a reduced preview. At 6000 by 3000 the
    // longer side shrinks to the preview limit and the other to half of it, which keeps the 2:1
    // shape.
    const profilePicture::Loaded loaded = profilePicture::load(pictureFile({ 6000, 3000 }, "JPG").toLocalFile());
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.original, QSize(6000, 3000));
    EXPECT_EQ(loaded.preview.size(), QSize(profilePicture::kPreviewSide, profilePicture::kPreviewSide / 2));
    // The crop is taken from the preview and still comes out 180 wide with its own aspect.
    QBuffer buffer;
    // The rectangle is in preview pixels: 400 by 200 becomes 180 by 200 * 180 / 400 = 90.
    buffer.setData(profilePicture::prepare(loaded.preview, QRect(0, 0, 400, 200)));
    EXPECT_EQ(QImageReader(&buffer).size(), QSize(180, 90));
}

} // namespace
