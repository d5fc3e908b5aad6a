/*
 * Drives the sign-up screen through its single entry point, signup(), and checks the order of the
 * field checks, the form body and the reaction to each kind of answer. Calls that pass the checks
 * become a userSignup request; the test scripts the answer beforehand and waits in answered() for
 * the total number of requests so far. Signing up never creates a session here: "Done" merely
 * returns to the previous screen.
 */
#include "AccountTestSupport.h"

#include "account/SignUpScreen.h"
#include "core/PreferenceKeys.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace accountTest;

namespace {

// The cases below pin the accepted length, counted after trimming: "neo" with 3 and a name of 20
// characters pass, " ab " with 2 and a name of 21 are refused.
const QString kName = QStringLiteral("خطأ|اسم المستخدم يجب أن يكون اكثر من حرفين وأقل من 20 حرف.");

class SignUpTest : public ::testing::Test {
protected:
    SignUpTest()
        : signUp(h.create<SignUpScreen>(QStringLiteral("SignupView")))
    {
        ScreenFixture::show(*signUp);
    }
    void answerSignup(const QJsonObject& answer)
    {
        h.server.answerCommand(QStringLiteral("userSignup"), json(answer));
    }
    // A sign-up answer is an array of one object, without the account record that a sign-in answer
    // carries in front of its status.
    static QJsonObject status(const QString& value)
    {
        return { { "result", QJsonArray { QJsonObject { { "status", value } } } } };
    }

    // Declared before signUp because the constructor needs it to create the screen; it also
    // outlives the screen.
    ScreenFixture h;
    std::unique_ptr<SignUpScreen> signUp;
};

// The order is name, address, password length, confirmation, connection. Several cases break later
// rules as well: " ab " comes with the address "bad" and the password "1", yet the name alert must
// win.
TEST_F(SignUpTest, FieldsAreCheckedInOrderBeforeAnyRequest)
{
    const QString twenty(20, QLatin1Char('n'));
    struct Case {
        const char* why;
        QString name, email, password1, password2;
        QString alert; // empty: sent
    };
    const Case cases[] = {
        { "two characters", QStringLiteral(" ab "), QStringLiteral("bad"), QStringLiteral("1"), QString(), kName },
        { "twenty-one characters", twenty + QLatin1Char('n'), QStringLiteral("neo@example.com"),
            QStringLiteral("secret1"), QStringLiteral("secret1"), kName },
        { "the address", twenty, QStringLiteral("neo@example"), QStringLiteral("1"), QString(),
            QStringLiteral("خطأ|الرجاء ادخال بريد الكتروني صحيح") },
        { "five characters", QStringLiteral("neo"), QStringLiteral("neo@example.com"), QStringLiteral("12345"),
            QStringLiteral("12345"), QStringLiteral("خطأ|كلمة المرور يجب أن تتكون من 6 خانات على الأقل") },
        { "the confirmation differs", QStringLiteral("neo"), QStringLiteral("neo@example.com"),
            QStringLiteral("secret1"), QStringLiteral("secret1 "), QStringLiteral("خطأ|كلمة المرور والتأكيد غير متطابقين") },
    };
    // "secret1" against "secret1 " counts as different, so the confirmation is compared without
    // trimming.
    for (const Case& c : cases) {
        signUp->signup(c.name, c.email, c.password1, c.password2);
        EXPECT_EQ(lastAlert(h.shell), c.alert) << c.why;
    }
    h.connectivity.setConnected(false);
    // Values at the limits, 20 characters of name and 6 of password, so that just the missing
    // connection can stop the call.
    signUp->signup(twenty, QStringLiteral("neo@example.com"), QStringLiteral("      "), QStringLiteral("      "));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("خطأ|تأكد من اتصالك بالانترنت"));
    // Gives a request that was sent by mistake time to arrive before the list is checked.
    QTest::qWait(50);
    EXPECT_TRUE(h.server.requests().isEmpty());
}

TEST_F(SignUpTest, SendsTrimmedNamesThePasswordAsTypedAndTheStoredPushToken)
{
    answerSignup(status(QStringLiteral("EmailExsist")));
    // Six blanks pass: passwords are not trimmed. No push token yet: an empty pair.
    signUp->signup(QStringLiteral(" نيو\t"), QStringLiteral(" neo@example.com "), QStringLiteral("      "),
        QStringLiteral("      "));
    ASSERT_TRUE(answered(h, 1));
    // The name is trimmed to three letters and sent as UTF-8, two bytes each: %D9%86, %D9%8A,
    // %D9%88.
    EXPECT_EQ(h.server.requests().at(0).body,
        "command=userSignup&email=neo%40example.com&password=%20%20%20%20%20%20&token=&username=%D9%86%D9%8A%D9%88");

    // Written while the screen is already open, so the token has to be read at each sign-up and
    // not once on creation.
    h.preferences.write(PreferenceKeys::userToken, QStringLiteral("0a1b"));
    signUp->signup(QStringLiteral("neo"), QStringLiteral("neo@example.com"), QStringLiteral("secret1"),
        QStringLiteral("secret1"));
    ASSERT_TRUE(answered(h, 2));
    EXPECT_EQ(h.server.requests().at(1).formValue(QStringLiteral("token")), QStringLiteral("0a1b"));
}

TEST_F(SignUpTest, EachAnswerAsTheServerMeantIt)
{
    const QString done = QStringLiteral("|تم ارسال رسالة الى البريد الالكتروني تحتوي على كود التفعيل يستخدم الكود عند اول "
                                        "عملية تسجيل دخول, قد تجد الرسالة في صندوق السبام او في الرسائل غير المرغوب فيها");
    struct Case {
        QJsonObject answer;
        QString alert; // empty: nothing shown
    };
    // An unknown status, an empty array and a plain string are passed over in silence, where the
    // sign-in screen would show an alert. "Done" stands last because it pops the screen.
    const Case cases[] = {
        { status(QStringLiteral("EmailExsist")), QStringLiteral("خطأ|البريد الالكتروني مستخدم مسبقا") },
        { status(QStringLiteral("UsernameExsist")), QStringLiteral("خطأ|اسم المستخدم موجود مسبقا") },
        { status(QStringLiteral("Later")), {} },
        { { { "result", QJsonArray {} } }, {} },
        { { { "result", "Done" } }, {} },
        { status(QStringLiteral("Done")), done },
    };
    qsizetype sent = 0;
    for (const Case& c : cases) {
        // For the silent cases the number of alerts is compared, as lastAlert() would still return
        // the alert of an earlier case.
        const qsizetype before = h.shell.alerts.size();
        answerSignup(c.answer);
        signUp->signup(QStringLiteral("neo"), QStringLiteral("neo@example.com"), QStringLiteral("secret1"),
            QStringLiteral("secret1"));
        ASSERT_TRUE(answered(h, ++sent));
        if (c.alert.isEmpty())
            EXPECT_EQ(h.shell.alerts.size(), before);
        else
            EXPECT_EQ(lastAlert(h.shell), c.alert);
    }
    // Only "Done" goes back to the sign-in screen, and nothing signs in.
    EXPECT_EQ(h.shell.log.filter(QStringLiteral("pop:")), QStringList { QStringLiteral("pop:SignupView") });
    EXPECT_FALSE(h.preferences.signedIn());

    // A body that cannot be parsed does raise an alert, unlike valid JSON with an unexpected
    // result.
    h.server.answerCommand(QStringLiteral("userSignup"), ScriptedAnswer::json(QByteArray("not json"), 200));
    signUp->signup(QStringLiteral("neo"), QStringLiteral("neo@example.com"), QStringLiteral("secret1"),
        QStringLiteral("secret1"));
    ASSERT_TRUE(answered(h, ++sent));
    EXPECT_EQ(lastAlert(h.shell), QStringLiteral("خطأ|حدث خطأ يرجى المحاولة مرة أخرى"));
}

} // namespace
