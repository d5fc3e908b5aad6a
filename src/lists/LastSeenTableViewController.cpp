/*
 * Lists the recently watched titles, asking for their records anew at each appearance.
 * onDidAppear() reads the ids into m_lastSeenArray and clears the model before it chooses between
 * getData() and, in the alternative layout, a new root screen. Answers reach m_jsonData only while
 * their generation is still the current one, and selectRow() opens titles from that same model.
 */
#include "lists/LastSeenTableViewController.h"

#include "app/core/PreferenceKeys.h"
#include "app/core/Preferences.h"
#include "app/ui/JsonListModel.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"
#include "details/AnimeOpening.h"
#include "episode/EpisodeOpening.h"
#include "library/LibraryDatabase.h"
#include "lists/ListRecords.h"
#include "lists/NewsOpening.h"
#include "protocol/ContentRequests.h"

LastSeenTableViewController::LastSeenTableViewController(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel(ListRecords::titleKeys(), this))
{
    setTitle(QStringLiteral("اخر المشاهدات"));
    setRoutes(Route::Episode | Route::News);
}

LastSeenTableViewController::~LastSeenTableViewController() = default;

void LastSeenTableViewController::onDidAppear()
{
    m_lastSeenArray = context().library ? context().library->loadLastSeen() : QStringList();
    m_jsonData->clear();
    if (preferences().alternativeLayout()) {
        // This layout has no last-seen list: the ranked anime list takes the whole window. Queued,
        // because the new root replaces this screen while it is still appearing.
        preferences().write(PreferenceKeys::command, QStringLiteral("getByRank"));
        // The command is already stored when the queued call creates the list screen. With `this`
        // as the context object, the call is discarded if the screen is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { shell().installRoot(factory().create(QStringLiteral("animeListView"))); },
            Qt::QueuedConnection);
        return;
    }
    getData();
}

void LastSeenTableViewController::getData()
{
    // Sent even for an empty list; only the latest answer is shown.
    const quint64 generation = ++m_generation;
    // The ids are passed as they were read at this appearance; a title watched later shows up only
    // after the next one.
    sendWaited(requests::getFavorite(m_lastSeenArray, preferences().cmode(), preferences().hiddenMode()),
        [this, generation](const QJsonObject& answer) {
            // With requests 1 and 2 both under way, m_generation is 2: answer 1 is ignored whether
            // it arrives first or last.
            if (generation == m_generation)
                m_jsonData->replace(ListRecords::records(answer));
        });
}

void LastSeenTableViewController::selectRow(int row)
{
    // Guards against a row the view still held when the model was cleared.
    if (row < 0 || row >= m_jsonData->count())
        return;
    AnimeOpening::open(*this, context(), m_jsonData->record(row), AnimeOpening::Opener::LastSeen);
}

void LastSeenTableViewController::receiveEPNotification(const QVariantMap& info)
{
    EpisodeOpening::openRouted(*this, context(), info, EpisodeOpening::Picture::Included);
}

void LastSeenTableViewController::receiveNewsNotification(const QVariantMap& info)
{
    NewsOpening::openRouted(*this, context(), info);
}
