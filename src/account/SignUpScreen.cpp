/*
 * Checks the four typed fields one after another and, when all pass, sends the sign-up request,
 * whose answer decides what the user is told. Texts and wait options common to both account
 * screens come from SignInScreen, so a change there shows here too. Success takes this screen off
 * the stack without storing a session.
 */
#include "account/SignUpScreen.h"

#include "account/AccountInput.h"
#include "account/SignInScreen.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "protocol/CommunityRequests.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QJsonArray>

SignUpScreen::SignUpScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
    setTitle(QStringLiteral("تسجيل عضوية جديدة"));
}

// The first failed check shows its alert and returns, so a press with several bad fields reports
// one of them and sends nothing.
void SignUpScreen::signup(
    const QString& username, const QString& email, const QString& password1, const QString& password2)
{
    const QString& error = SignInScreen::kError;
    const QString u = accountInput::trim(username);
    const QString e = accountInput::trim(email);
    if (!accountInput::isAcceptableName(u)) {
        showAlert(error, QStringLiteral("اسم المستخدم يجب أن يكون اكثر من حرفين وأقل من 20 حرف."));
        return;
    }
    if (!accountInput::isValidEmail(e)) {
        showAlert(error, SignInScreen::kInvalidEmail);
        return;
    }
    // Five characters fail and six pass, the same limit as in SignInScreen::pressLogin; lowering
    // it here alone would let through passwords that the sign-in check refuses. It runs before the
    // comparison, so two different short passwords are reported as too short.
    if (password1.size() < 6) {
        showAlert(error, QStringLiteral("كلمة المرور يجب أن تتكون من 6 خانات على الأقل"));
        return;
    }
    if (password1 != password2) {
        showAlert(error, QStringLiteral("كلمة المرور والتأكيد غير متطابقين"));
        return;
    }
    const QString token = preferences().readString(PreferenceKeys::userToken);
    waited::send(
        *this, requests::userSignup(u, e, password1, token),
        [this, error](const QJsonObject& answer) {
            // An empty result ends here with no alert, and the screen stays open.
            if (answer::list(answer, QStringLiteral("result")).isEmpty())
                return;
            const std::optional<QString> status = answer::resultStatusAt(answer, 0);
            if (status == QStringLiteral("Done")) {
                showAlert(QString(),
                    QStringLiteral(
                        "تم ارسال رسالة الى البريد الالكتروني تحتوي على كود التفعيل يستخدم الكود عند اول "
                        "عملية تسجيل دخول, قد تجد الرسالة في صندوق السبام او في الرسائل غير المرغوب فيها"));
                // Comes last, after the alert, so nothing here uses the screen once the shell has
                // been told to remove it.
                shell().pop(this);
            } else if (status == QStringLiteral("EmailExsist")) {
                showAlert(error, QStringLiteral("البريد الالكتروني مستخدم مسبقا"));
            } else if (status == QStringLiteral("UsernameExsist")) {
                showAlert(error, QStringLiteral("اسم المستخدم موجود مسبقا"));
            }
        },
        SignInScreen::accountWait(SignInScreen::Connection::Checked));
}

QString SignUpScreen::activationNote()
{
    return QStringLiteral("سيصلك كود التفعيل على بريدك الالكتروني، وتحتاجه عند أول تسجيل دخول.");
}

QString SignUpScreen::usernamePlaceholder()
{
    return QStringLiteral("اسم المستخدم");
}

QString SignUpScreen::emailPlaceholder()
{
    return SignInScreen::emailPlaceholder();
}

QString SignUpScreen::passwordPlaceholder()
{
    return SignInScreen::passwordPlaceholder();
}

QString SignUpScreen::passwordAgainPlaceholder()
{
    return QStringLiteral("إعادة كلمة المرور");
}

QString SignUpScreen::signupTitle()
{
    return QStringLiteral("تسجيل");
}
