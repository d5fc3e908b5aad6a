#include "details/AnimeDetailsScreen.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "ui/JsonListModel.h"
#include "ui/Shell.h"
#include "library/LibraryDatabase.h"
#include "library/WatchStateStore.h"
#include "protocol/AnswerReader.h"
#include "ui/Navigation.h"

#include <algorithm>

namespace {

const QString kEpisodesCaption = QStringLiteral("الحلقات");
const QString kAdsCaption = QStringLiteral("الاعلانات");
const QString kRemoveMarksQuestion = QStringLiteral("هل انت متأكد من حذف جميع الحلقات المؤشرة لهذا الانمي؟");

const QStringList kDetailsEpisodeKeys { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("filer"),
    QStringLiteral("image170") };

} // namespace

AnimeDetailsScreen::AnimeDetailsScreen(const ScreenContext& context, QObject* parent)
    : TitleDetailsBase(context, parent)
    , m_jsonData(new JsonListModel(kDetailsEpisodeKeys, this))
{
    setRoutes(Route::Episode | Route::News);
}

AnimeDetailsScreen::~AnimeDetailsScreen() = default;

QString AnimeDetailsScreen::sectionCaption() const
{
    return reverseShown() ? kEpisodesCaption : kAdsCaption;
}

// True unless the setting is the string "1": a missing setting or the number 1 also gives true.
// sectionCaption follows the same test.
bool AnimeDetailsScreen::reverseShown() const
{
    // The settings as they were when the screen loaded (before its own answer stores new ones).
    return !Preferences::settingEquals(
        settingsDic(), ServerSettingKeys::showPurchaseButtonForRigserUserOnly, QStringLiteral("1"));
}

void AnimeDetailsScreen::onWillAppear()
{
    const bool hidden = preferences().hidesImages();
    // The signal goes out only when the preference differs from the value last seen here.
    if (hidden != m_thumbnailsHidden) {
        m_thumbnailsHidden = hidden;
        emit thumbnailsHiddenChanged();
    }
    // Marks made on the episode screen show on the way back, without asking the server again.
    updateSeenArray();
}

void AnimeDetailsScreen::applyDetails(const QJsonObject& answer)
{
    // Episode records are objects; anything else in the list could not be opened or marked.
    QJsonArray episodes;
    for (const QJsonValue& value : answer::list(answer, QStringLiteral("result"))) {
        if (value.isObject())
            episodes.append(value);
    }
    m_serverEpisodes = episodes;
    m_jsonData->replace(episodes);
    // Episodes the title no longer lists leave the watch state (and the continue strip).
    if (WatchStateStore* watchState = context().watchState; watchState && !episodes.isEmpty()) {
        watchState->dropEpisodesNotListed(animeID(), answer::texts(episodes, QStringLiteral("id")));
        // The poster the continue-watching strip shows for the title's episodes.
        if (!animeImageURL().isEmpty()) {
            TitleMemory memory = watchState->title(animeID());
            memory.poster = animeImageURL();
            watchState->saveTitle(memory);
        }
    }
    TitleDetailsBase::applyDetails(answer);
}

void AnimeDetailsScreen::updateSeenArray()
{
    // Without a library the list is empty. The comparison below includes order, so the same ids in
    // another order also count as a change.
    QStringList seen = context().library ? context().library->loadSeenSet(animeID()) : QStringList();
    if (seen == m_seenArray)
        return;
    m_seenArray = std::move(seen);
    emit seenArrayChanged();
}

void AnimeDetailsScreen::reverseEP()
{
    QJsonArray reversed;
    const QJsonArray& episodes = m_jsonData->array();
    // end() points past the last element, so the iterator steps back before it is read; an empty
    // array skips the loop. Episodes 1, 2, 3 become 3, 2, 1, and a second call restores them.
    for (auto it = episodes.end(); it != episodes.begin();)
        reversed.append(*--it);
    m_jsonData->replace(reversed);
}

// A record without a readable `id` gives an empty string, which makeEPSeen and removeEPSeen treat
// as nothing to do.
QString AnimeDetailsScreen::episodeId(int row) const
{
    return answer::text(m_jsonData->record(row), QStringLiteral("id")).value_or(QString());
}

void AnimeDetailsScreen::selectEpisode(int row)
{
    if (row < 0 || row >= m_jsonData->count())
        return;
    navigation::EpisodeInputs inputs
        = navigation::EpisodeInputs::fromEpisodeRecord(animeID(), animeName(), m_jsonData->record(row));
    inputs.titleEpisodes = m_serverEpisodes;
    navigation::openEpisode(*this, inputs);
}

void AnimeDetailsScreen::makeEPSeen(int row)
{
    const QString id = episodeId(row);
    if (id.isEmpty() || !context().library)
        return;
    context().library->markEpisodeSeen(id, animeID());
    // Must follow the database write, since the list is read back from there rather than edited in
    // place.
    updateSeenArray();
}

void AnimeDetailsScreen::removeEPSeen(int row)
{
    const QString id = episodeId(row);
    if (id.isEmpty() || !context().library)
        return;
    context().library->unmarkEpisode(id);
    updateSeenArray();
}

void AnimeDetailsScreen::removeSeenAction()
{
    Shell::Alert alert;
    alert.message = kRemoveMarksQuestion;
    alert.actions.append(Shell::Action { kCancel, Shell::Action::Style::Cancel, false, {} });
    // Marks are cleared only in this handler; the cancel action has an empty one and leaves them
    // as they are.
    alert.actions.append(Shell::Action { kOk, Shell::Action::Style::Default, true, [this](const QStringList&) {
                                            if (context().library)
                                                context().library->clearTitleMarks(animeID());
                                            updateSeenArray();
                                        } });
    shell().alert(alert);
}

QString AnimeDetailsScreen::markSeenTitle()
{
    return QStringLiteral("تأشير");
}

QString AnimeDetailsScreen::unmarkSeenTitle()
{
    return QStringLiteral("إزالة");
}
