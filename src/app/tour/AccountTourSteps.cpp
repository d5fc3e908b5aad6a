#include "app/tour/AccountTourSteps.h"

#include "account/AccountSession.h"
#include "account/LoginViewController.h"
#include "app/tour/Tour.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

#include <QPointer>

#include <memory>

namespace {

// The sign-in screen as the settings screen presents it: over the settings screen, full-screen,
// in its own navigation stack.
LoginViewController* presentLogin(const ScreenContext& context)
{
    context.shell->closeMenu(false);
    Screen* settings = navigation::installRoot(context, navigation::screen::Settings);
    return settings ? qobject_cast<LoginViewController*>(navigation::presentSignIn(*settings)) : nullptr;
}

} // namespace

void addAccountTourSteps(Tour& tour)
{
    const Tour::Account account = tour.account();
    auto login = std::make_shared<QPointer<LoginViewController>>();

    tour.addStep(QStringLiteral("login"), [login](const ScreenContext& context) {
        context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
        accountSession::signOut(*context.preferences);
        *login = presentLogin(context);
    });
    tour.addStep(QStringLiteral("login-refused"), [login, account](const ScreenContext& context) {
        if (!*login)
            *login = presentLogin(context);
        (*login)->pressLogin(account.email, account.password + QStringLiteral("-wrong"));
    });
    tour.addStep(QStringLiteral("login-demo-account"), [login, account](const ScreenContext& context) {
        if (!*login)
            *login = presentLogin(context);
        (*login)->pressLogin(account.email, account.password);
    });
    tour.addStep(QStringLiteral("side-menu-account"),
        [](const ScreenContext& context) { context.shell->openMenu(true); });
    tour.addStep(QStringLiteral("signup"), [](const ScreenContext& context) {
        accountSession::signOut(*context.preferences);
        if (LoginViewController* screen = presentLogin(context))
            screen->openSignup();
    });
}
