/*
 * Loads a title's related records once and shows them through a searchable row model. The answer
 * to getData fills m_jsonData, the full list, and m_search, built from that same list.
 * filterContentForSearchText then decides which records reach m_rows, for the answer as well as
 * for a later change of the text, without another request.
 */
#include "details/RelatedAnimeListScreen.h"

#include "details/TitleDetailsBase.h"

#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "protocol/KeywordSearch.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

namespace {

const QStringList kRelatedRowKeys { QStringLiteral("name"), QStringLiteral("status"), QStringLiteral("year"),
    QStringLiteral("image") };

} // namespace

RelatedAnimeListScreen::RelatedAnimeListScreen(
    const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_rows(new JsonListModel(kRelatedRowKeys, this))
{
    setTitle(TitleDetailsBase::relatedTitle());
    setRoutes(Route::Episode | Route::News);
}

RelatedAnimeListScreen::~RelatedAnimeListScreen() = default;

void RelatedAnimeListScreen::onLoad()
{
    m_cmode = preferences().cmode();
    m_hiddenMode = preferences().hiddenMode();
    getData();
}

void RelatedAnimeListScreen::getData()
{
    waited::send(*this, requests::getRelatedAnime(m_animeID, m_rootID, m_cmode, m_hiddenMode),
        [this](const QJsonObject& answer) {
            m_jsonData = QJsonArray();
            // Entries that are not objects are dropped, so each row stands for a record.
            for (const QJsonValue& value : answer::list(answer, QStringLiteral("result"))) {
                if (value.isObject())
                    m_jsonData.append(value);
            }
            m_search = KeywordSearch(m_jsonData);
            // Reapplies the current text, so a search typed before the answer came still narrows
            // the rows.
            filterContentForSearchText(m_searchText);
        });
}

void RelatedAnimeListScreen::filterContentForSearchText(const QString& text)
{
    if (text != m_searchText) {
        m_searchText = text;
        emit searchTextChanged();
    }
    // Runs even when the text is unchanged, because getData passes the current text to show new
    // data.
    m_rows->replace(text.isEmpty() ? m_jsonData : m_search.matching(text));
}

void RelatedAnimeListScreen::selectRow(int row)
{
    // The row counts within the rows shown, so during a search it is not an index into m_jsonData.
    if (row < 0 || row >= m_rows->count())
        return;
    navigation::openTitle(*this, navigation::TitleInputs::fromRecord(m_rows->record(row)));
}

void RelatedAnimeListScreen::showOptions()
{
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    navigation::presentFilterMenu(*this);
}

void RelatedAnimeListScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void RelatedAnimeListScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}
