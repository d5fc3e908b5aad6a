/*
 * Drives the sign-up, sign-in and account-change code against a running server and checks both
 * ends: the alerts and preferences on the client, and the mail and picture the server gives back.
 * Each step starts an action, waits in settle(), reads the alert or the preferences, and then
 * closes the alerts so that the next step finds none pending. The long test is one chain in which
 * the name, password and picture set by earlier steps are what the last sign-in must return.
 */
#include "ServerJourney.h"

#include "account/AccountMaintenance.h"
#include "account/ProfilePicture.h"
#include "account/SignInScreen.h"
#include "account/SignUpScreen.h"
#include "core/PreferenceKeys.h"
#include "app/tour/AccountTourSteps.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The account screens and changes against the real server, as a user goes through them.
class AccountJourneyTest : public ServerJourney {
protected:
    // Also until the account screens' progress overlay is gone.
    bool settle() const
    {
        // Both conditions are needed: a finished request alone does not mean that the overlay has
        // gone. The result is false after 20 seconds, hence the ASSERT_TRUE around the calls.
        return ScreenFixture::waitFor([this] { return api.inFlight() == 0 && !h.shell.progressVisible(); }, 20000);
    }
    [[nodiscard]] QString lastAlert() const
    {
        // Gives "title|message", so an alert without a title starts with "|". With no alerts the
        // text is empty and has no bar.
        return h.shell.alerts.isEmpty() ? QString() : h.shell.alerts.last().title + "|" + h.shell.alerts.last().message;
    }
    void closeAlerts()
    {
        // Pressing may bring up another prompt, so this repeats until nothing is pending. An alert
        // is closed by its last action; something pending that is not an alert gets an empty
        // title.
        while (h.shell.hasPending())
            h.shell.press(h.shell.pendingAlert() ? h.shell.pendingAlert()->actions.last().title : QString());
    }
    std::unique_ptr<SignInScreen> freshSignIn()
    {
        auto signIn = h.create<SignInScreen>(QStringLiteral("LoginView"));
        ScreenFixture::show(*signIn);
        return signIn;
    }
    void signOut()
    {
        // Only the local account keys are removed and no request is sent, so the account on the
        // server stays as it was.
        for (const QLatin1String key : PreferenceKeys::accountKeys)
            h.preferences.remove(key);
    }
};

TEST_F(AccountJourneyTest, SignUpActivateSignInRenameChangePasswordAndPictureThenSignInAgain)
{
    const QString email = QStringLiteral("journey@mail.test");
    auto signIn = freshSignIn();
    signIn->openSignup();
    // The cast gives null if the last opened screen is of another type, and the assertion then
    // stops the test before the pointer is used.
    auto* signUp = qobject_cast<SignUpScreen*>(h.shell.lastScreen());
    ASSERT_TRUE(signUp);
    ScreenFixture::show(*signUp);
    // The name is sent with a space on each side; the sign-in further down expects it back without
    // them.
    signUp->signup(QStringLiteral(" رحّالة "), email, QStringLiteral("first-pass"), QStringLiteral("first-pass"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(lastAlert().startsWith(QStringLiteral("|تم ارسال رسالة الى البريد الالكتروني")));
    EXPECT_TRUE(h.shell.log.contains(QStringLiteral("pop:SignupView")));
    closeAlerts();

    // The first sign-in leads through the activation prompt, with the code from the outbox.
    static const QRegularExpression digits(QStringLiteral("^(\\d{6})$"), QRegularExpression::MultilineOption);
    // Multiline mode lets ^ and $ match at line ends, so the code is found as a line of exactly
    // six digits inside the mail. Without a match captured(1) is empty, and the next line stops
    // the test.
    const QString code = digits.match(server().lastMailTo(email)).captured(1);
    ASSERT_FALSE(code.isEmpty());
    signIn->pressLogin(email, QStringLiteral("first-pass"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(h.shell.pendingAlert());
    ASSERT_EQ(h.shell.pendingAlert()->title, QStringLiteral("تفعيل العضوية"));
    ASSERT_TRUE(h.shell.press(QStringLiteral("تفعيل"), { code }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastAlert(), QStringLiteral("تفعيل العضوية|تم تفعيل العضوية يمكنك الان تسجيل الدخول "));
    // Activation does not sign the user in; that takes the second pressLogin below.
    EXPECT_FALSE(h.preferences.signedIn());
    closeAlerts();

    signIn->pressLogin(email, QStringLiteral("first-pass"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(h.preferences.signedInWithAccountId()) << lastAlert().toStdString();
    EXPECT_TRUE(h.shell.log.contains(QStringLiteral("dismiss:LoginView")));
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::username), QStringLiteral("رحّالة"));
    // The password must not remain in the preferences after signing in.
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::password));

    // The changes, from the screen that offers them.
    auto settings = h.createWithSampleInputs(QStringLiteral("mainV"));
    accountMaintenance::changeUsername(*settings);
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral("رحّالة ٢") }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastAlert(), QStringLiteral("|تم تغيير اسم المستخدم."));
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::username), QStringLiteral("رحّالة ٢"));
    closeAlerts();

    accountMaintenance::changePassword(*settings);
    ASSERT_TRUE(h.shell.press(QStringLiteral("موافق"), { QStringLiteral("first-pass"), QStringLiteral("second-pass") }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastAlert(), QStringLiteral("|تم تغيير كلمة المرور."));
    closeAlerts();

    // The old value is kept because a change of this preference is the sign that the upload has
    // finished.
    const QString before = h.preferences.readString(PreferenceKeys::profilePicture);
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    profilePicture::upload(h.context, settings->account(), profilePicture::prepare(picture, picture.rect()));
    ASSERT_TRUE(ScreenFixture::waitFor(
        [&] { return h.preferences.readString(PreferenceKeys::profilePicture) != before; }, 20000));
    const QString url = h.preferences.readString(PreferenceKeys::profilePicture);
    const auto served = server().client()->Get(QUrl(url).path().toStdString());
    ASSERT_TRUE(served);
    const QImage stored = QImage::fromData(QByteArray::fromStdString(served->body));
    // The 1000 by 500 picture keeps its 2:1 shape: 180 wide gives 180 * 500 / 1000 = 90 high.
    EXPECT_EQ(stored.size(), QSize(180, 90));

    // Signed out and in again: the new password, the new name and picture.
    signOut();
    auto again = freshSignIn();
    // The old password is tried first, while nobody is signed in, so the refusal cannot be hidden
    // by an existing session.
    again->pressLogin(email, QStringLiteral("first-pass"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastAlert(), QStringLiteral("خطأ|الرجاء التأكد من البريد الالتكروني او كلمة المرور"));
    closeAlerts();
    again->pressLogin(email, QStringLiteral("second-pass"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(h.preferences.signedIn());
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::username), QStringLiteral("رحّالة ٢"));
    EXPECT_EQ(h.preferences.readString(PreferenceKeys::profilePicture), url);
}

TEST_F(AccountJourneyTest, TheDemoDataHoldsTheAccountTheTourSignsInWith)
{
    auto signIn = freshSignIn();
    // Uses the constants of the tour itself, so the test fails if they and the server's demo data
    // drift apart.
    signIn->pressLogin(kTourEmail, kTourPassword);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(h.preferences.signedInWithAccountId()) << lastAlert().toStdString();
}

} // namespace
