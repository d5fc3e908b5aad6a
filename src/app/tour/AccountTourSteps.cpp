/*
 * Adds tour steps that build on each other: the sign-in screen is presented signed out, refused
 * once, then used to sign in, after which the menu shows the account and a last step signs out for
 * the sign-up screen. The login steps share one guarded pointer to the screen, so they must run in
 * this order to show that sequence.
 */
#include "app/tour/AccountTourSteps.h"

#include "account/AccountSession.h"
#include "account/SignInScreen.h"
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
SignInScreen* presentSignIn(const ScreenContext& context)
{
    context.shell->closeMenu(false);
    Screen* settings = navigation::installRoot(context, navigation::screen::Settings);
    return settings ? qobject_cast<SignInScreen*>(navigation::presentSignIn(*settings)) : nullptr;
}

} // namespace

void addAccountTourSteps(Tour& tour)
{
    const Tour::Account account = tour.account();
    // Shared ownership keeps the pointer alive in the stored steps after this function returns,
    // and the QPointer inside turns null if the screen is destroyed.
    auto signIn = std::make_shared<QPointer<SignInScreen>>();

    tour.addStep(QStringLiteral("login"), [signIn](const ScreenContext& context) {
        context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
        accountSession::signOut(*context.preferences);
        *signIn = presentSignIn(context);
    });
    tour.addStep(QStringLiteral("login-refused"), [signIn, account](const ScreenContext& context) {
        // Reuses the screen left by the previous step, and presents a new one if that is gone.
        if (!*signIn)
            *signIn = presentSignIn(context);
        (*signIn)->pressLogin(account.email, account.password + QStringLiteral("-wrong"));
    });
    tour.addStep(QStringLiteral("login-demo-account"), [signIn, account](const ScreenContext& context) {
        if (!*signIn)
            *signIn = presentSignIn(context);
        (*signIn)->pressLogin(account.email, account.password);
    });
    tour.addStep(QStringLiteral("side-menu-account"),
        [](const ScreenContext& context) { context.shell->openMenu(true); });
    tour.addStep(QStringLiteral("signup"), [](const ScreenContext& context) {
        // The demo sign-in may still be in force from the earlier step.
        accountSession::signOut(*context.preferences);
        if (SignInScreen* screen = presentSignIn(context))
            screen->openSignup();
    });
}
