#include "app/tour/DetailsTourSteps.h"
#include "app/tour/HomeFeedTourSteps.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "app/tour/Tour.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"
#include "catalogue/HomeFeedScreen.h"
#include "details/AnimeDetailsScreen.h"
#include "details/TitleDetailsBase.h"

#include <QPointer>

namespace {

// The details screen the later steps act on (the shell owns it).
QPointer<TitleDetailsBase> shownDetails;

// The home feed, then, once its answer is in, the details of its first strip's first title,
// pushed over it the way a tap opens it.
void showFirstTitle(const ScreenContext& context, bool lightPalette)
{
    showHomeFeed(context, lightPalette, [](HomeFeedScreen& feed) {
        if (feed.jsonData()->isEmpty())
            return;
        // The episode-list details screen, whichever layout the server asks for.
        shownDetails = qobject_cast<TitleDetailsBase*>(navigation::openTitleDetails(
            feed, navigation::TitleInputs::fromRecord(feed.jsonData()->record(0)), navigation::Animation::None));
    });
}

// Runs `act` on the details screen shown by the earlier steps, if it is still there.
void onDetails(const std::function<void(TitleDetailsBase&)>& act)
{
    if (shownDetails)
        act(*shownDetails);
}

} // namespace

void addDetailsTourSteps(Tour& tour)
{
    tour.addStep(QStringLiteral("details-dark"), [](const ScreenContext& context) { showFirstTitle(context, false); });
    tour.addStep(QStringLiteral("details-light"), [](const ScreenContext& context) { showFirstTitle(context, true); });
    tour.addStep(QStringLiteral("details-story"),
        [](const ScreenContext&) { onDetails([](TitleDetailsBase& details) { details.moreDetails(); }); });
    tour.addStep(QStringLiteral("details-list-sheet"), [](const ScreenContext&) {
        onDetails([](TitleDetailsBase& details) {
            // A title already on a list comes off with the first tap; the second offers the sheet.
            if (details.favourite())
                details.addFavoriteActionSQlLite();
            details.addFavoriteActionSQlLite();
        });
    });
    tour.addStep(QStringLiteral("details-poster"),
        [](const ScreenContext&) { onDetails([](TitleDetailsBase& details) { details.photoViewer(); }); });
    tour.addStep(QStringLiteral("details-related"), [](const ScreenContext&) {
        onDetails([](TitleDetailsBase& details) {
            details.removePhotoViewer();
            details.relatedAnime();
        });
    });
    // Back from the related titles to the details.
    tour.addStep(QStringLiteral("details-back"), [](const ScreenContext& context) {
        onDetails([&context](TitleDetailsBase& details) {
            if (!details.onDisplay())
                context.shell->pop(&details, false);
        });
    });
    // The first episode, opened from the list as a tap opens it.
    tour.addStep(QStringLiteral("details-first-episode"), [](const ScreenContext&) {
        onDetails([](TitleDetailsBase& details) {
            if (auto* list = qobject_cast<AnimeDetailsScreen*>(&details))
                list->selectEpisode(0);
        });
    });
}
