/*
 * Prompts for a new user name or password, checks the lengths locally and sends what passes
 * through sendChange, which turns the server's answer into an alert. The prompt handlers can run
 * after the screen has gone, so they hold it in a QPointer and test it first. Only the user name
 * change writes to the preferences, and only once the server has answered "true". The picture
 * change is handed on to profilePicture.
 */
#include "account/AccountMaintenance.h"

#include "account/AccountInput.h"
#include "account/ProfilePicture.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "protocol/CommunityRequests.h"
#include "ui/Screen.h"
#include "ui/WaitedRequest.h"

#include <QPointer>

namespace accountMaintenance {

namespace {

// The handler receives the typed texts in the order of the alert's fields.
Shell::Action okAction(std::function<void(const QStringList&)> handler)
{
    return Shell::Action { Screen::kOk, Shell::Action::Style::Default, true, std::move(handler) };
}

// The empty handler means cancelling sends and stores nothing.
Shell::Action cancelAction()
{
    return Shell::Action { Screen::kCancel, Shell::Action::Style::Cancel, false, {} };
}

// The answer of a name or password change: "true" shows `done` and runs `accepted`; "false" shows
// the server's own title and message; anything else says nothing.
void sendChange(
    Screen& from, const requests::Request& request, const QString& done, std::function<void()> accepted)
{
    QPointer<Screen> screen(&from);
    waited::Options options;
    options.offline = waited::Unchecked {};
    // Used when the exchange itself fails. A refusal by the server is a successful exchange and is
    // handled in the callback below.
    options.failure = waited::Alert { QString(), Screen::kTryAgain };
    waited::send(
        from, request,
        [screen, done, accepted = std::move(accepted)](const QJsonObject& answer) {
            // Without an object at element 0 an empty one stands in; its missing status matches
            // neither branch, so nothing is shown or stored.
            const QJsonObject first = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0)
                                          .value_or(QJsonObject {});
            const std::optional<QString> status = answer::string(first, QStringLiteral("status"));
            if (status == QStringLiteral("true")) {
                // The password change passes no function, and calling an empty std::function would
                // throw. The store is updated before the success alert appears.
                if (accepted)
                    accepted();
                screen->showAlert(QString(), done);
            } else if (status == QStringLiteral("false")) {
                screen->showAlert(answer::string(first, QStringLiteral("title")).value_or(QString()),
                    answer::string(first, QStringLiteral("message")).value_or(QString()));
            }
        },
        std::move(options));
}

} // namespace

void changeUsername(Screen& from)
{
    QPointer<Screen> screen(&from);
    Shell::Alert alert;
    alert.title = QStringLiteral("تغيير اسم المستخدم");
    alert.message = QStringLiteral("🔴 يمكنك تغيير الاسم مرة واحدة فقط.");
    alert.fields = { Shell::Field { QStringLiteral("الاسم الجديد"), {}, false, false } };
    alert.actions = {
        okAction([screen](const QStringList& texts) {
            if (!screen)
                return;
            // The name goes and is kept as typed, blanks included.
            const QString name = texts.value(0);
            // value(0) gives an empty string when no text came back, which fails this test. The
            // length counts blanks too, so three spaces pass while two letters do not.
            if (!accountInput::isAcceptableName(name)) {
                screen->showAlert(QStringLiteral("خطأ"),
                    QStringLiteral("اسم المستخدم يجب أن يكون اكثر من حرفين وأقل من 20 حرف."));
                return;
            }
            // Captured as its own pointer, so the write after acceptance does not go through the
            // screen. The old name is read now, because the request carries both names and the
            // stored one is replaced later.
            Preferences* preferences = screen->context().preferences;
            const QString old = preferences->readString(PreferenceKeys::username);
            sendChange(*screen, requests::changeUsername(screen->account(), name, old),
                QStringLiteral("تم تغيير اسم المستخدم."),
                [preferences, name] { preferences->write(PreferenceKeys::username, name); });
        }),
        cancelAction(),
    };
    from.context().shell->alert(alert);
}

void changePassword(Screen& from)
{
    QPointer<Screen> screen(&from);
    Shell::Alert alert;
    alert.title = QStringLiteral("تغيير كلمة المرور");
    // The order fixes the indexes read in the handler: 0 is the old password, 1 the new one.
    alert.fields = { Shell::Field { QStringLiteral("كلمة المرور القديمة"), {}, true, false },
        Shell::Field { QStringLiteral("كلمة المرور الجديدة"), {}, true, false } };
    alert.actions = {
        okAction([screen](const QStringList& texts) {
            if (!screen)
                return;
            const QString oldPassword = texts.value(0);
            const QString newPassword = texts.value(1);
            // Both are measured in UTF-16 code units, and either one being short stops the change:
            // an old password of 5 units is refused here without asking the server.
            if (oldPassword.size() < 6 || newPassword.size() < 6) {
                screen->showAlert(
                    QStringLiteral("تنبيه"), QStringLiteral("كلمة المرور يجب أن لا تكون أقل من 6 حروف."));
                return;
            }
            // Nothing is stored: the session keeps no password.
            sendChange(*screen, requests::changeUserPassword(screen->account(), oldPassword, newPassword),
                QStringLiteral("تم تغيير كلمة المرور."), {});
        }),
        cancelAction(),
    };
    from.context().shell->alert(alert);
}

// Has no prompt or request of its own: the sheet opens the picker screen, and the upload starts
// there after the crop.
void changePicture(Screen& from, const Shell::Anchor& anchor)
{
    profilePicture::chooseImageSource(from, anchor);
}

} // namespace accountMaintenance
