/*
 * Swaps the stored account in the preferences so that the settings screen can be shot signed out
 * and signed in without a login. One shared record links the steps: the first to run copies the
 * account it finds, later ones overwrite the stored values, and the children-code step writes the
 * copy back, so it has to stay last. The light signed-in step and the backup step set up no
 * session and rely on the one left by the dark signed-in step.
 */
#include "app/tour/SettingsTourSteps.h"

#include "account/AccountSession.h"
#include "app/tour/Tour.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "settings/SettingsScreen.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <vector>

namespace {

// The account the tour found, put back at the end: the demo's data folder is also `make run`'s.
struct SavedAccount {
    bool saved = false;
    std::vector<Preferences::Change> values;
};

void saveAccount(SavedAccount& account, const Preferences& preferences)
{
    // Three steps call this. A second copy would replace the found account with the signed-out or
    // made-up values.
    if (account.saved)
        return;
    account.saved = true;
    for (const QLatin1String key : PreferenceKeys::accountKeys)
        account.values.push_back({ QString(key), preferences.read(key) });
}

// Only the keys in PreferenceKeys::accountKeys are saved and written back, so a key added here
// must be in that list too, or it outlives the tour. An empty picture is passed as Undefined, not
// as an empty string.
void setSession(Preferences& preferences, const QString& picture)
{
    preferences.apply({
        { QString(PreferenceKeys::userid), QStringLiteral("1") },
        { QString(PreferenceKeys::uniqid), QStringLiteral("tour") },
        { QString(PreferenceKeys::username), QStringLiteral("زائر الجولة") },
        { QString(PreferenceKeys::email), QStringLiteral("tour@tavlora.invalid") },
        { QString(PreferenceKeys::lastBackupTime), QStringLiteral("يومين") },
        { QString(PreferenceKeys::profilePicture),
            picture.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(picture) },
        { QString(PreferenceKeys::Login), QStringLiteral("YES") },
    });
}

// Null when the front screen is not a SettingsScreen; callers that use the result test it.
SettingsScreen* showSettings(const ScreenContext& context, bool lightPalette)
{
    context.preferences->setFlag(PreferenceKeys::enableDarkMode, lightPalette);
    context.shell->closeMenu(false);
    return qobject_cast<SettingsScreen*>(
        navigation::replaceFront(context, navigation::screen::Settings));
}

} // namespace

void addSettingsTourSteps(Tour& tour)
{
    // Shared because the steps run after this function has returned and must see the same record;
    // with a copy for each, the last step would find nothing saved.
    auto account = std::make_shared<SavedAccount>();

    for (const bool light : { false, true }) {
        tour.addStep(
            light ? QStringLiteral("settings-signed-out-light") : QStringLiteral("settings-signed-out-dark"),
            [account, light](const ScreenContext& context) {
                saveAccount(*account, *context.preferences);
                accountSession::signOut(*context.preferences);
                showSettings(context, light);
            });
    }
    // The picture is the first title's, whatever the server calls it.
    tour.addStep(QStringLiteral("settings-signed-in-dark"), [account](const ScreenContext& context) {
        // Needed here too, since a step filter can drop the signed-out steps that would have saved
        // first.
        saveAccount(*account, *context.preferences);
        context.shell->closeMenu(false);
        const ScreenContext* shared = &context;
        withHomeFeed(context, [shared](const QJsonObject& feed) {
            const QJsonObject first
                = answer::objectAt(answer::list(feed, QStringLiteral("result")), 0).value_or(QJsonObject());
            setSession(
                *shared->preferences, answer::text(first, QStringLiteral("image")).value_or(QString()));
            showSettings(*shared, false);
        });
    });
    tour.addStep(QStringLiteral("settings-signed-in-light"),
        [](const ScreenContext& context) { showSettings(context, true); });

    // The backup's confirmation, asked over the signed-in screen (nothing is sent unless it is
    // accepted, and the tour accepts nothing).
    tour.addStep(QStringLiteral("settings-backup-confirmation"), [](const ScreenContext& context) {
        if (SettingsScreen* settings = showSettings(context, false))
            settings->selectRow(0, 0);
    });

    // The children-code prompt (a new code the first time, the stored one afterwards); the
    // tour's own session is gone before it.
    tour.addStep(QStringLiteral("settings-children-code"), [account](const ScreenContext& context) {
        // If no earlier step ran, nothing was saved and the stored account is still the one found,
        // so there is nothing to write back.
        if (account->saved)
            context.preferences->apply(account->values);
        context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
        SettingsScreen* settings = showSettings(context, false);
        // Asks for the opposite of the current mode: true when children mode is off, false when it
        // is on.
        if (settings)
            settings->enableChildernMode(!context.preferences->childrenMode());
    });
}
