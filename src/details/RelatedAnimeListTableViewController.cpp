/*
 * Lists the titles related to one title and hands taps and routed notifications to the shared
 * openers. The rows are a filtered view: getData keeps the server's records in m_jsonData and
 * m_search, and filterContentForSearchText refills m_rows from one or the other. The mode
 * preferences have to be read before getData, since the request carries them.
 */
#include "details/RelatedAnimeListTableViewController.h"

#include "app/core/Preferences.h"
#include "app/ui/JsonListModel.h"
#include "protocol/KeywordSearch.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"
#include "details/AnimeOpening.h"
#include "episode/EpisodeOpening.h"
#include "lists/NewsOpening.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"

namespace {

const QString kRelatedTitle = QStringLiteral("ذات صلة");
const QStringList kRelatedRowKeys { QStringLiteral("name"), QStringLiteral("status"), QStringLiteral("year"),
    QStringLiteral("image") };

} // namespace

relatedAnimeListTableViewController::relatedAnimeListTableViewController(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_rows(new JsonListModel(kRelatedRowKeys, this))
{
    setTitle(kRelatedTitle);
    setRoutes(Route::Episode | Route::News);
}

relatedAnimeListTableViewController::~relatedAnimeListTableViewController() = default;

void relatedAnimeListTableViewController::onLoad()
{
    m_cmode = preferences().cmode();
    m_hiddenMode = preferences().hiddenMode();
    getData();
}

void relatedAnimeListTableViewController::getData()
{
    sendWaited(requests::getRelatedAnime(m_animeID, m_rootID, m_cmode, m_hiddenMode), [this](const QJsonObject& answer) {
        m_jsonData = QJsonArray();
        for (const QJsonValue& value : answer::list(answer, QStringLiteral("result"))) {
            if (value.isObject())
                m_jsonData.append(value);
        }
        // Rebuilt together with the list, so that matches come from the records just received and
        // not from an earlier array.
        m_search = KeywordSearch(m_jsonData);
        filterContentForSearchText(m_searchText);
    });
}

void relatedAnimeListTableViewController::filterContentForSearchText(const QString& text)
{
    // The signal marks a real change of text, so a binding that writes the same value back does
    // not loop. When getData passes m_searchText itself, the two are equal and only the rows are
    // refilled.
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    m_rows->replace(text.isEmpty() ? m_jsonData : m_search.matching(text));
}

void relatedAnimeListTableViewController::selectRow(int row)
{
    if (row < 0 || row >= m_rows->count())
        return;
    // The default opener, List, applies here, so the alternative layout can be chosen; open also
    // shows the alert when offline.
    AnimeOpening::open(*this, context(), m_rows->record(row));
}

void relatedAnimeListTableViewController::showOptions()
{
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    // The factory may give no screen, and then nothing is presented.
    if (auto options = factory().create(QStringLiteral("options")))
        shell().presentModal(this, std::move(options), true, true);
}

void relatedAnimeListTableViewController::receiveEPNotification(const QVariantMap& info)
{
    EpisodeOpening::openRouted(*this, context(), info, EpisodeOpening::Picture::Included);
}

void relatedAnimeListTableViewController::receiveNewsNotification(const QVariantMap& info)
{
    NewsOpening::openRouted(*this, context(), info);
}
