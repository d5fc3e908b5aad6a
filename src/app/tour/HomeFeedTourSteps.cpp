#include "app/tour/HomeFeedTourSteps.h"

#include "app/tour/Tour.h"
#include "catalogue/HomeFeedScreen.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "menu/FrontScreens.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

void showHomeFeed(const ScreenContext& context, bool lightPalette,
    const std::function<void(HomeFeedScreen& feed)>& afterAnswer)
{
    context.preferences->setFlag(PreferenceKeys::enableDarkMode, lightPalette);
    context.shell->closeMenu(false);
    navigation::replaceFront(context, homeScreenIdentifier(), [&afterAnswer](Screen& screen) {
        auto* feed = qobject_cast<HomeFeedScreen*>(&screen);
        if (feed && afterAnswer) {
            QObject::connect(
                feed, &HomeFeedScreen::feedChanged, feed, [feed, afterAnswer] { afterAnswer(*feed); },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
    });
}

void addHomeFeedTourSteps(Tour& tour)
{
    tour.addStep(
        QStringLiteral("home-feed-dark"), [](const ScreenContext& context) { showHomeFeed(context, false); });
    tour.addStep(
        QStringLiteral("home-feed-light"), [](const ScreenContext& context) { showHomeFeed(context, true); });
    // The tour walks by the answers it gets: the first title of the first strip, whatever the
    // server calls it.
    tour.addStep(QStringLiteral("home-feed-first-title"), [](const ScreenContext& context) {
        showHomeFeed(context, false, [](HomeFeedScreen& feed) { feed.goToAnime(0); });
    });
    // The server decides the layout with every answer, so the setting is switched on once the
    // feed has stored its own (the next answer switches it back).
    tour.addStep(QStringLiteral("home-feed-alternative"), [](const ScreenContext& context) {
        Preferences* preferences = context.preferences;
        showHomeFeed(context, false, [preferences](HomeFeedScreen&) {
            QJsonObject settings = preferences->readObject(PreferenceKeys::settingsDic);
            settings.insert(ServerSettingKeys::showPurchaseButtonForRigserUserOnly, QStringLiteral("1"));
            preferences->write(PreferenceKeys::settingsDic, settings);
        });
    });
}
