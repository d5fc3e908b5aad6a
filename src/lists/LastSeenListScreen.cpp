/*
 * Shows the recently watched titles by turning the library's ids into records. Each appearance
 * reads the ids again and empties the model, then either sends the request through getData() or,
 * in the alternative layout, hands over to the ranked list. The view and selectRow() share
 * m_jsonData, and m_generation ties an answer to the request that asked for it.
 */
#include "lists/LastSeenListScreen.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "lists/ListRecords.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

LastSeenListScreen::LastSeenListScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel(ListRecords::titleKeys(), this))
{
    setTitle(QStringLiteral("اخر المشاهدات"));
    setRoutes(Route::Episode | Route::News);
}

LastSeenListScreen::~LastSeenListScreen() = default;

void LastSeenListScreen::onDidAppear()
{
    // Without a library the list is simply empty, and the rest runs as usual.
    m_lastSeenArray = context().library ? context().library->loadLastSeen() : QStringList();
    m_jsonData->clear();
    if (preferences().alternativeLayout()) {
        // This layout has no last-seen list: the ranked anime list takes the whole window. Queued,
        // because the new root replaces this screen while it is still appearing.
        QMetaObject::invokeMethod(
            this, [this] { navigation::showListByCommand(*this, QStringLiteral("getByRank")); },
            Qt::QueuedConnection);
        // No request is sent here, since this screen is about to be replaced.
        return;
    }
    getData();
}

void LastSeenListScreen::getData()
{
    // Sent even for an empty list; only the latest answer is shown.
    const quint64 generation = ++m_generation;
    waited::send(*this,
        requests::getFavorite(m_lastSeenArray, preferences().cmode(), preferences().hiddenMode()),
        [this, generation](const QJsonObject& answer) {
            // After two appearances m_generation is 2, so a late answer to request 1 is dropped
            // instead of overwriting the newer records.
            if (generation == m_generation)
                m_jsonData->replace(ListRecords::records(answer));
        });
}

void LastSeenListScreen::selectRow(int row)
{
    // The model is emptied at each appearance, so a row from before may no longer exist.
    if (row < 0 || row >= m_jsonData->count())
        return;
    navigation::openTitle(*this, navigation::TitleInputs::fromRecord(m_jsonData->record(row)),
        navigation::TitleOpener::LastSeen);
}

void LastSeenListScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void LastSeenListScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}
