#include "app/tour/CommentsTourSteps.h"
#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/HomeFeedTourSteps.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "app/tour/Tour.h"
#include "ui/ScreenContext.h"
#include "catalogue/HomeFeedScreen.h"
#include "comments/CommentThread.h"
#include "episode/EpisodeScreen.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// The episode screen the later steps act on (the shell owns it).
QPointer<EpisodeScreen> shownEpisode;

void onThread(const std::function<void(CommentThread&)>& act)
{
    if (shownEpisode)
        act(*shownEpisode->thread());
}

// The home feed, then its first title opened the way a tap opens it, with the server's
// alternative layout switched on once the feed has stored the server's own settings.
void openFirstTitleWithComments(const ScreenContext& context, bool lightPalette)
{
    Preferences* preferences = context.preferences;
    showHomeFeed(context, lightPalette, [preferences](HomeFeedScreen& feed) {
        QJsonObject settings = preferences->readObject(PreferenceKeys::settingsDic);
        settings.insert(ServerSettingKeys::showPurchaseButtonForRigserUserOnly, QStringLiteral("1"));
        preferences->write(PreferenceKeys::settingsDic, settings);
        feed.goToAnime(0);
    });
}

} // namespace

void addCommentsTourSteps(Tour& tour)
{
    // The prompt row tapped: the thread loads.
    tour.addStep(QStringLiteral("comments-episode-thread"), [](const ScreenContext& context) {
        openFirstEpisode(context, false, [](EpisodeScreen& episode) {
            shownEpisode = &episode;
            episode.selectRow(0);
        });
    });
    tour.addStep(QStringLiteral("comments-rules"),
        [](const ScreenContext&) { onThread([](CommentThread& thread) { thread.handleInfoButton(); }); });
    tour.addStep(QStringLiteral("comments-order-sheet"),
        [](const ScreenContext&) { onThread([](CommentThread& thread) { thread.handleFilterButton(); }); });
    tour.addStep(QStringLiteral("comments-bar-text"), [](const ScreenContext&) {
        onThread([](CommentThread& thread) {
            thread.replaceDraft(QStringLiteral("حلقة رائعة!\nبانتظار الحلقة القادمة"));
        });
    });
    tour.addStep(QStringLiteral("comments-title-dark"),
        [](const ScreenContext& context) { openFirstTitleWithComments(context, false); });
    tour.addStep(QStringLiteral("comments-title-light"),
        [](const ScreenContext& context) { openFirstTitleWithComments(context, true); });
}
