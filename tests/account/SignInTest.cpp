/*
 * Drives the sign-in screen against a scripted server and checks what it sends, which alert it
 * shows and what it leaves in the preferences. A test that reaches the network scripts an answer
 * under its command name, calls the screen, then waits in answered() before it reads alerts,
 * bodies or stored keys. That wait takes the running total of requests since the test began, so
 * loops carry a `sent` counter. Server, shell, connectivity switch and preferences sit in one
 * ScreenFixture per test, so what one loop case leaves there is still present in the next.
 */
#include "AccountTestSupport.h"

#include "account/SignInScreen.h"
#include "core/PreferenceKeys.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace accountTest;

namespace {

// Title and message joined by a bar, the form lastAlert() returns, so one comparison covers both.
const QString kTryAgain = QStringLiteral("خطأ|حدث خطأ يرجى المحاولة مرة أخرى");
// Title alone: the activation prompt is compared through pendingAlert(), not lastAlert().
const QString kActivateTitle = QStringLiteral("تفعيل العضوية");

// A complete, confirmed account record with `changes` laid over it, so a case names just the field
// it is about. { "confirm", "0" } replaces the value, while { "confirm", null } yields a record
// without that key.
QJsonObject account(QJsonObject changes = {})
{
    QJsonObject record { { "id", "7" }, { "email", "neo@example.com" }, { "password", "" },
        { "profilePicture", "http://127.0.0.1:1/media/avatars/1.png" }, { "confirm", "1" }, { "uniqid", "u-7" },
        { "username", "neo" }, { "lastBackupTime", "منذ يومين" } };
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // Null is the marker for removal, so this helper cannot build a record that holds a JSON
        // null.
        if (it.value().isNull())
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
    return record;
}

// The answer to a sign-in is an array of two: element 0 is the account, element 1 carries the
// status. The parameter is a QJsonValue rather than an object so that a case can put a plain
// string in the account's place.
QJsonObject signedIn(const QJsonValue& record)
{
    return { { "result", QJsonArray { record, QJsonObject { { "status", "true" } } } } };
}

class SignInTest : public ::testing::Test {
protected:
    SignInTest()
        : signIn(h.create<SignInScreen>(QStringLiteral("LoginView")))
    {
        ScreenFixture::show(*signIn);
    }
    // Call it before pressLogin(), so that the answer is in place when the request arrives.
    void answerLogin(const QJsonObject& answer)
    {
        h.server.answerCommand(QStringLiteral("userLogin"), json(answer));
    }
    // True as soon as one account key is set, so a session that was stored only in part also fails
    // the tests that expect none.
    [[nodiscard]] bool sessionStored() const
    {
        for (const QLatin1String key : PreferenceKeys::accountKeys) {
            if (h.preferences.isSet(key))
                return true;
        }
        return false;
    }

    // Members are built in declaration order: h must stand before signIn, because the constructor
    // asks h for the screen. The screen is then also destroyed before h.
    ScreenFixture h;
    std::unique_ptr<SignInScreen> signIn;
};

// The order checked is the length of both fields, then the form of the address, then the
// connection. A refusal at one stage must hide the later ones and send nothing.
TEST_F(SignInTest, TypedFieldsAreCheckedInOrderBeforeAnyRequest)
{
    const QString fields = QStringLiteral("خطأ|الرجاء ادخال بريد الكتروني وكلمة مرور صحيحتين");
    const QString invalid = QStringLiteral("خطأ|الرجاء ادخال بريد الكتروني صحيح");
    struct Case {
        const char* why;
        QString email;
        QString password;
        QString alert;
    };
    // "  a@b.  " trims to four characters, so it is refused for length although the password has
    // seven. "no-address" with "12345" breaks two rules and must show the alert of the length
    // check, which proves that it runs first. The remaining addresses are long enough and fail on
    // form: one or five letters after the last dot, or something following the domain.
    const Case cases[] = {
        { "four characters after trimming", QStringLiteral("  a@b.  "), QStringLiteral("secret1"), fields },
        { "a five-character password, even with a bad address", QStringLiteral("no-address"),
            QStringLiteral("12345"), fields },
        { "one letter after the last dot", QStringLiteral("neo@example.c"), QStringLiteral("secret1"), invalid },
        { "five letters after the last dot", QStringLiteral("neo@example.abcde"), QStringLiteral("secret1"), invalid },
        { "something after the domain", QStringLiteral("neo@example.com/x"), QStringLiteral("secret1"), invalid },
        { "a line break stays and fails", QStringLiteral("neo@example.com\n"), QStringLiteral("secret1"), invalid },
    };
    for (const Case& c : cases) {
        signIn->pressLogin(c.email, c.password);
        EXPECT_EQ(lastAlert(h.shell), c.alert) << c.why;
    }
    // The address and password used here pass both field checks, so the connection is the one
    // reason left to refuse. The four letters of "info" also show the upper end of what the form
    // check accepts.
    h.connectivity.setConnected(false);
    signIn->pressLogin(QStringLiteral("neo@example.info"), QStringLiteral("secret1"));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("خطأ|تأكد من اتصالك بالانترنت"));
    // Requests arrive through the event loop. Without this pause the list would be empty even if
    // one had been sent.
    QTest::qWait(50);
    EXPECT_TRUE(h.server.requests().isEmpty());
}

// A tab and a no-break space around the address are stripped, while the leading blank of the
// password must reach the server.
TEST_F(SignInTest, SendsTheTrimmedAddressAndThePasswordAsTyped)
{
    // A single element with status "false" means refused credentials and has its own alert; the
    // malformed answers of the next test end in kTryAgain.
    answerLogin({ { "result", QJsonArray { QJsonObject { { "status", "false" } } } } });
    signIn->pressLogin(QStringLiteral(" \tneo@example.info\u00a0"), QStringLiteral(" p&ss 1"));
    // Must be read before answered(), which waits until the overlay has gone.
    EXPECT_TRUE(h.shell.progressVisible());
    ASSERT_TRUE(answered(h, 1));
    // The pairs are expected in alphabetical order of their names. Blanks are sent as %20, not as
    // a plus sign, and the ampersand in the password as %26, since a bare one would start a new
    // pair.
    EXPECT_EQ(h.server.requests().at(0).body, "command=userLogin&email=neo%40example.info&password=%20p%26ss%201");
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("خطأ|الرجاء التأكد من البريد الالتكروني او كلمة المرور"));
    EXPECT_FALSE(sessionStored());
}

// An account is accepted if the result is an array of exactly two, element 0 is an object with the
// profilePicture and password keys, element 1 says "true", and confirm is a number other than 0.
// Failing on confirm leads to the activation prompt, failing on the rest to kTryAgain.
TEST_F(SignInTest, AnswersThatAreNotAnAcceptedAccountStoreNothing)
{
    const QJsonObject status { { "status", "true" } };
    struct Case {
        const char* why;
        QJsonObject answer;
        QString alert; // empty: the activation prompt
    };
    const Case cases[] = {
        { "no profilePicture although element 1 says true",
            signedIn(account({ { "profilePicture", QJsonValue::Null } })), kTryAgain },
        { "no password key", signedIn(account({ { "password", QJsonValue::Null } })), kTryAgain },
        { "element 0 is not an object", signedIn(QStringLiteral("neo")), kTryAgain },
        { "element 1 says false", { { "result", QJsonArray { account(), QJsonObject { { "status", "false" } } } } },
            kTryAgain },
        { "result is an object", { { "result", account() } }, kTryAgain },
        { "result is missing", {}, kTryAgain },
        { "one element saying true", { { "result", QJsonArray { status } } }, kTryAgain },
        { "three elements", { { "result", QJsonArray { account(), status, status } } }, kTryAgain },
        { "confirm 0", signedIn(account({ { "confirm", "0" } })), {} },
        { "confirm missing", signedIn(account({ { "confirm", QJsonValue::Null } })), {} },
        { "confirm not a number", signedIn(account({ { "confirm", "no" } })), {} },
    };
    qsizetype sent = 0;
    for (const Case& c : cases) {
        answerLogin(c.answer);
        signIn->pressLogin(QStringLiteral("neo@example.com"), QStringLiteral("secret1"));
        ASSERT_TRUE(answered(h, ++sent)) << c.why;
        // Both branches press a button of the alert, so that none is left open when the next case
        // starts.
        if (c.alert.isEmpty()) {
            ASSERT_TRUE(h.shell.pendingAlert()) << c.why;
            EXPECT_EQ(h.shell.pendingAlert()->title, kActivateTitle) << c.why;
            ASSERT_TRUE(h.shell.press(QStringLiteral("إلغاء")));
        } else {
            EXPECT_EQ(lastAlert(h.shell), c.alert) << c.why;
            ASSERT_TRUE(h.shell.press(QStringLiteral("موافق")));
        }
        EXPECT_FALSE(sessionStored()) << c.why;
    }
    // The log entries are joined so that one search for the prefix finds the closing of a screen
    // under whatever identifier.
    EXPECT_FALSE(h.shell.log.join(',').contains(QStringLiteral("dismiss:")));

    // An HTTP error is reported with the same alert as an answer of the wrong shape.
    h.server.answerCommand(QStringLiteral("userLogin"), ScriptedAnswer::json(QByteArray("{}"), 500));
    signIn->pressLogin(QStringLiteral("neo@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(answered(h, ++sent));
    EXPECT_EQ(lastAlert(h.shell), kTryAgain);
    EXPECT_FALSE(sessionStored());
}

TEST_F(SignInTest, AnAcceptedAccountIsStoredInOneFlushWithoutItsPasswordAndTheScreenCloses)
{
    // What an older session left behind must not mix in.
    h.preferences.apply({ { PreferenceKeys::password, QStringLiteral("old secret") },
        { PreferenceKeys::lastBackupTime, QStringLiteral("old") } });
    // The number 7 replaces the usual string "7" to show that the id keeps its JSON type. The
    // record has a password, which must not be stored, and lacks lastBackupTime, so the old value
    // has to be cleared rather than merely overwritten.
    answerLogin(signedIn(account({ { "id", 7 }, { "password", "secret in clear" }, { "lastBackupTime", QJsonValue::Null } })));
    // Created after the apply() above, otherwise the change made by the setup would be counted
    // too.
    QSignalSpy flushes(&h.preferences, &Preferences::changed);
    signIn->pressLogin(QStringLiteral("neo@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(answered(h, 1));

    // One signal for the whole session means that a listener cannot see new values mixed with old
    // ones.
    EXPECT_EQ(flushes.count(), 1);
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_TRUE(h.shell.log.contains(QStringLiteral("dismiss:LoginView")));
    EXPECT_TRUE(h.preferences.signedInWithAccountId());
    EXPECT_EQ(h.preferences.read(PreferenceKeys::userid), QJsonValue(7)); // kept as it arrived
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::uniqid), QStringLiteral("u-7"));
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::username), QStringLiteral("neo"));
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::email), QStringLiteral("neo@example.com"));
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::profilePicture),
        QStringLiteral("http://127.0.0.1:1/media/avatars/1.png"));
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::password));
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::lastBackupTime));

    // The same on disk, as a restart reads it.
    Preferences reread(h.preferences.filePath());
    EXPECT_TRUE(reread.signedIn());
    EXPECT_FALSE(reread.isSet(PreferenceKeys::password));
    // The raw bytes are searched, so the password would be found under any key, not just under the
    // one checked above.
    QFile file(h.preferences.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("secret in clear"));
}

// The prompt appears for the number 0 as it does for the string "0" in the earlier test.
// Activation reuses the address and password of the last pressLogin(), so that call has to come
// first.
TEST_F(SignInTest, ActivationSendsTheCodeWithTheFieldsAsTypedAndNeverSignsIn)
{
    answerLogin(signedIn(account({ { "confirm", 0 } })));
    // The leading blank is there to tell the two follow-up requests apart: activation sends it as
    // %20, password recovery strips it.
    signIn->pressLogin(QStringLiteral(" neo@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(answered(h, 1));
    const auto* prompt = h.shell.pendingAlert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->message,
        QStringLiteral("يرجى ادخال كود التفعيل الذي وصلك عبر البريد الالكتروني , اذا لم تجد الكود يمكن طلب اعادة ارسال الكود"));
    ASSERT_EQ(prompt->fields.size(), 1);
    EXPECT_EQ(prompt->fields.at(0).placeholder, QStringLiteral("كود التفعيل الارقام باللغة الانكليزية"));
    EXPECT_TRUE(prompt->fields.at(0).numeric);
    ASSERT_EQ(prompt->actions.size(), 3);
    EXPECT_EQ(prompt->actions.at(0).title, QStringLiteral("تفعيل"));
    EXPECT_TRUE(prompt->actions.at(0).preferred);
    EXPECT_EQ(prompt->actions.at(1).title, QStringLiteral("اعادة ارسال الكود"));
    EXPECT_EQ(prompt->actions.at(1).style, Shell::Action::Style::Destructive);
    EXPECT_EQ(prompt->actions.at(2).title, QStringLiteral("إلغاء"));

    struct Case {
        QJsonObject answer;
        QString alert;
    };
    // Activation expects an object under "result", where sign-in and recovery expect an array. The
    // last case wraps a "Done" in an array and must therefore be refused.
    const Case cases[] = {
        { { { "result", QJsonObject { { "status", "Done" } } } },
            QStringLiteral("تفعيل العضوية|تم تفعيل العضوية يمكنك الان تسجيل الدخول ") },
        { { { "result", QJsonObject { { "status", "Error" } } } },
            QStringLiteral("خطأ|يرجى التأكد من البريد الالكتروني وكلمة المرور وكود التفعيل") },
        { { { "result", QJsonArray { QJsonObject { { "status", "Done" } } } } }, kTryAgain },
    };
    // No connectivity test before the activation.
    h.connectivity.setConnected(false);
    // Starts at 1 because the sign-in above was the first request.
    qsizetype sent = 1;
    for (const Case& c : cases) {
        h.server.answerCommand(QStringLiteral("activateUserAccount"), json(c.answer));
        // Called directly instead of through the prompt's button, which leaves the prompt open for
        // the resend action pressed at the end.
        signIn->activateAccountWithCode(QStringLiteral("1234"));
        ASSERT_TRUE(answered(h, ++sent));
        EXPECT_EQ(lastAlert(h.shell), c.alert);
    }
    // Request 0 was the sign-in, so index 1 is the first activation.
    EXPECT_EQ(h.server.requests().at(1).body,
        "code=1234&command=activateUserAccount&email=%20neo%40example.com&password=secret1");
    EXPECT_FALSE(h.preferences.signedIn());
    EXPECT_FALSE(h.shell.log.join(',').contains(QStringLiteral("dismiss:")));

    // "اعادة ارسال الكود" asks for the account's details with the trimmed address.
    h.connectivity.setConnected(true);
    // The connection had to be restored first, since recovery, unlike activation, refuses to run
    // offline.
    h.server.answerCommand(QStringLiteral("recoverPassword"),
        json({ { "result", QJsonArray { QJsonObject { { "status", "Done" } } } } }));
    ASSERT_TRUE(h.shell.press(QStringLiteral("اعادة ارسال الكود")));
    ASSERT_TRUE(answered(h, ++sent));
    EXPECT_EQ(h.server.requests().last().body, "command=recoverPassword&email=neo%40example.com");
}

// Recovery checks the address first and the connection second. It is entered once through its
// prompt, then directly through recoverPasswordWithEmail().
TEST_F(SignInTest, PasswordRecoveryChecksTheAddressAndReadsEachStatus)
{
    signIn->recoverPassword();
    ASSERT_TRUE(h.shell.pendingAlert());
    EXPECT_EQ(h.shell.pendingAlert()->title, QStringLiteral("استرجاع كلمة المرور"));
    EXPECT_EQ(h.shell.pendingAlert()->message, QStringLiteral("ادخل البريد الالكتروني الخاص بك"));
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral("ab") }));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("خطأ|الرجاء ادخال بريد الكتروني صحيح"));
    h.connectivity.setConnected(false);
    signIn->recoverPasswordWithEmail(QStringLiteral("neo@example.com"));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("خطأ|تأكد من اتصالك بالانترنت"));
    h.connectivity.setConnected(true);

    const QJsonObject done { { "status", "Done" } };
    struct Case {
        QJsonObject answer;
        QString alert;
    };
    // Success needs an array of exactly one element: two "Done" entries, or a bare object, count
    // as failures. The success alert has no title, so its expected text starts with the bar.
    const Case cases[] = {
        { { { "result", QJsonArray { done } } },
            QStringLiteral("|تم ارسال رسالة تحتوي على معلومات حسابك الى البريد الالكتروني , قد تجد الرسالة في صندوق السبام او "
                           "في الرسائل غير المرغوب فيها") },
        { { { "result", QJsonArray { QJsonObject { { "status", "NotExsist" } } } } },
            QStringLiteral("خطأ|البريد الالكتروني غير مستخدم") },
        { { { "result", QJsonArray { done, done } } }, kTryAgain },
        { { { "result", done } }, kTryAgain },
    };
    // Starts at 0: neither of the two refused attempts above may have reached the server.
    qsizetype sent = 0;
    for (const Case& c : cases) {
        h.server.answerCommand(QStringLiteral("recoverPassword"), json(c.answer));
        signIn->recoverPasswordWithEmail(QStringLiteral("\tneo@example.com "));
        ASSERT_TRUE(answered(h, ++sent));
        EXPECT_EQ(lastAlert(h.shell), c.alert);
    }
    EXPECT_EQ(h.server.requests().at(0).body, "command=recoverPassword&email=neo%40example.com");
}

// Opening the sign-up screen is a push on top of this one; cancel() is what dismisses the sign-in
// screen, and neither stores a session.
TEST_F(SignInTest, TheSignUpButtonPushesTheSignUpScreenAndLaterCloses)
{
    signIn->openSignup();
    ASSERT_TRUE(h.shell.lastPresentation());
    EXPECT_EQ(h.shell.lastPresentation()->identifier, QStringLiteral("SignupView"));
    EXPECT_EQ(h.shell.lastPresentation()->kind, RecordingShell::Presentation::Kind::Push);
    signIn->cancel();
    EXPECT_TRUE(h.shell.log.contains(QStringLiteral("dismiss:LoginView")));
    EXPECT_FALSE(h.preferences.signedIn());
}

} // namespace
