/*
 * Checks the typed fields, sends them through waited::send, and lets the status in each answer
 * pick an alert or the next step. A login answered as not activated opens the activation prompt,
 * which works on the address and password kept from that press and can branch into the recovery
 * request. Only an accepted login stores a session; activation and recovery end in an alert. The
 * sign-up screen shares the error texts and the wait options.
 */
#include "account/SignInScreen.h"

#include "account/AccountInput.h"
#include "account/AccountSession.h"
#include "protocol/AnswerReader.h"
#include "protocol/CommunityRequests.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QJsonArray>

const QString SignInScreen::kError = QStringLiteral("خطأ");
const QString SignInScreen::kCheckConnection = QStringLiteral("تأكد من اتصالك بالانترنت");
const QString SignInScreen::kInvalidEmail = QStringLiteral("الرجاء ادخال بريد الكتروني صحيح");
const QString SignInScreen::kEmailPlaceholder = QStringLiteral("البريد الالكتروني");

namespace {
const QString kActivateTitle = QStringLiteral("تفعيل العضوية");
} // namespace

SignInScreen::SignInScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
    setTitle(loginTitle());
}

// Both cases share the failure alert and differ only in the offline setting: Checked gives it an
// alert with the connection text, Unchecked the marker for no connection test.
waited::Options SignInScreen::accountWait(Connection connection)
{
    waited::Options options;
    if (connection == Connection::Checked)
        options.offline = waited::Alert { kError, kCheckConnection };
    else
        options.offline = waited::Unchecked {};
    options.failure = waited::Alert { kError, kTryAgain };
    return options;
}

// Shows the alert itself, so a caller only has to return on false. It tests the text as given;
// both callers trim first and send the same text they had tested.
bool SignInScreen::acceptEmail(const QString& email)
{
    if (accountInput::isValidEmail(email))
        return true;
    showAlert(kError, kInvalidEmail);
    return false;
}

void SignInScreen::pressLogin(const QString& email, const QString& password)
{
    // Kept untrimmed and before any check: the activation prompt opens later, from this request's
    // answer, and asks for the code alone. The next press overwrites both.
    m_typedEmail = email;
    m_typedPassword = password;
    const QString e = accountInput::trim(email);
    // The address is measured after trimming and the password as typed, so spaces count towards
    // its six. Four characters of address or five of password stop here; five and six go on to the
    // pattern check.
    if (e.size() < 5 || password.size() < 6) {
        showAlert(kError, QStringLiteral("الرجاء ادخال بريد الكتروني وكلمة مرور صحيحتين"));
        return;
    }
    if (!acceptEmail(e))
        return;
    waited::send(
        *this, requests::userLogin(e, password),
        [this](const QJsonObject& answer) {
            switch (accountSession::read(answer)) {
            case accountSession::SignInAnswer::WrongCredentials:
                showAlert(kError, QStringLiteral("الرجاء التأكد من البريد الالتكروني او كلمة المرور"));
                break;
            case accountSession::SignInAnswer::NotActivated:
                accountActivate();
                break;
            case accountSession::SignInAnswer::Accepted:
                // The session is stored before the screen closes, and the dismissal comes last so
                // that nothing here uses the screen after it.
                accountSession::signIn(preferences(), accountSession::record(answer));
                shell().dismissModal(this);
                break;
            case accountSession::SignInAnswer::Incomplete:
            case accountSession::SignInAnswer::Unexpected:
                showAlert(kError, kTryAgain);
                break;
            }
        },
        accountWait(Connection::Checked));
}

void SignInScreen::accountActivate()
{
    Shell::Alert alert;
    alert.title = kActivateTitle;
    alert.message
        = QStringLiteral("يرجى ادخال كود التفعيل الذي وصلك عبر البريد الالكتروني , اذا لم تجد الكود يمكن "
                         "طلب اعادة ارسال الكود");
    alert.fields
        = { Shell::Field { QStringLiteral("كود التفعيل الارقام باللغة الانكليزية"), {}, false, true } };
    // The texts arrive as a list, and value(0) gives an empty string instead of failing if that
    // list is empty. Asking for the code again sends the password-recovery request with the kept
    // address.
    alert.actions = {
        Shell::Action { QStringLiteral("تفعيل"), Shell::Action::Style::Default, true,
            [this](const QStringList& texts) { activateAccountWithCode(texts.value(0)); } },
        Shell::Action { QStringLiteral("اعادة ارسال الكود"), Shell::Action::Style::Destructive, false,
            [this](const QStringList&) { recoverPasswordWithEmail(m_typedEmail); } },
        Shell::Action { kCancel, Shell::Action::Style::Cancel, false, {} },
    };
    shell().alert(alert);
}

// Success stores no session: the alert says the account is active, and the user has to press the
// sign-in button again.
void SignInScreen::activateAccountWithCode(const QString& code)
{
    // No connectivity test here; the e-mail goes as typed.
    waited::send(
        *this, requests::activateUserAccount(code, m_typedEmail, m_typedPassword),
        [this](const QJsonObject& answer) {
            // An empty optional equals neither text, so an answer without a status ends in the
            // retry alert.
            const std::optional<QString> status = answer::resultStatus(answer);
            if (status == QStringLiteral("Done"))
                showAlert(kActivateTitle, QStringLiteral("تم تفعيل العضوية يمكنك الان تسجيل الدخول "));
            else if (status == QStringLiteral("Error"))
                showAlert(
                    kError, QStringLiteral("يرجى التأكد من البريد الالكتروني وكلمة المرور وكود التفعيل"));
            else
                showAlert(kError, kTryAgain);
        },
        accountWait(Connection::Unchecked));
}

void SignInScreen::recoverPassword()
{
    Shell::Alert alert;
    alert.title = QStringLiteral("استرجاع كلمة المرور");
    alert.message = QStringLiteral("ادخل البريد الالكتروني الخاص بك");
    alert.fields = { Shell::Field { kEmailPlaceholder, {}, false, false } };
    alert.actions = {
        Shell::Action { kOk, Shell::Action::Style::Default, true,
            [this](const QStringList& texts) { recoverPasswordWithEmail(texts.value(0)); } },
        Shell::Action { kCancel, Shell::Action::Style::Cancel, false, {} },
    };
    shell().alert(alert);
}

// Serves both the forgot-password prompt and the activation prompt's request for a new code. It
// trims the text itself because the address kept by pressLogin is untrimmed.
void SignInScreen::recoverPasswordWithEmail(const QString& text)
{
    const QString e = accountInput::trim(text);
    if (!acceptEmail(e))
        return;
    waited::send(
        *this, requests::recoverPassword(e),
        [this](const QJsonObject& answer) {
            // A known status counts only when the result holds exactly one entry: two entries with
            // Done first still give the retry alert.
            const bool one = answer::list(answer, QStringLiteral("result")).size() == 1;
            const std::optional<QString> status = answer::resultStatusAt(answer, 0);
            if (one && status == QStringLiteral("Done"))
                showAlert(QString(),
                    QStringLiteral(
                        "تم ارسال رسالة تحتوي على معلومات حسابك الى البريد الالكتروني , قد تجد الرسالة في "
                        "صندوق السبام او في الرسائل غير المرغوب فيها"));
            else if (one && status == QStringLiteral("NotExsist"))
                showAlert(kError, QStringLiteral("البريد الالكتروني غير مستخدم"));
            else
                showAlert(kError, kTryAgain);
        },
        accountWait(Connection::Checked));
}

void SignInScreen::cancel()
{
    shell().dismissModal(this);
}

void SignInScreen::openSignup()
{
    navigation::openSignUp(*this);
}

QString SignInScreen::laterTitle()
{
    return QStringLiteral("لاحقاً");
}

QString SignInScreen::invitation()
{
    return QStringLiteral("سجّل الدخول بحسابك لكتابة التعليقات وحفظ مكتبتك");
}

QString SignInScreen::emailPlaceholder()
{
    return kEmailPlaceholder;
}

QString SignInScreen::passwordPlaceholder()
{
    return QStringLiteral("كلمة المرور");
}

QString SignInScreen::loginTitle()
{
    return QStringLiteral("تسجيل الدخول");
}

QString SignInScreen::forgotPasswordTitle()
{
    return QStringLiteral("نسيت كلمة المرور؟");
}

QString SignInScreen::noAccountText()
{
    return QStringLiteral("ليس لديك حساب؟");
}

QString SignInScreen::signupTitle()
{
    return QStringLiteral("تسجيل عضوية جديدة");
}
