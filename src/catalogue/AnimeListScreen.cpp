/*
 * Shows one catalogue list at a time, with local keyword search and marks for titles in the user's
 * library. A list is requested on load and again whenever an appearance finds a choice waiting in
 * the preferences; m_params holds what is asked for. Answers go through showList, which feeds the
 * same records to the search and the model, and m_rows then exposes either all of them or the
 * matches. Marks are refreshed separately on each appearance.
 */
#include "catalogue/AnimeListScreen.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "protocol/AnswerReader.h"
#include "protocol/Commands.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/RowSubsetModel.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QHash>

namespace {

const QString kListTitle = QStringLiteral("قائمة الأنمي");

// The titles of the lists that are not titled by their `name`.
const QHash<QString, QString>& fixedTitles()
{
    // The keys double as the test in isListCommand, so an entry added here also becomes a command
    // the screen accepts from the preferences.
    static const QHash<QString, QString> titles {
        { QString::fromLatin1(commands::getAllAnime), QStringLiteral("الترتيب الابجدي") },
        { QString::fromLatin1(commands::getByRank), QStringLiteral("التقييم العالمي") },
        { QString::fromLatin1(commands::getMost), QStringLiteral("الاعلى مشاهدة") },
        { QString::fromLatin1(commands::getByContinue), QStringLiteral("مستمر") },
        { QString::fromLatin1(commands::getByFinished), QStringLiteral("مكتمل") },
        { QString::fromLatin1(commands::getAllMovies), QStringLiteral("افلام الانمي") },
    };
    return titles;
}

// The constructor finds the role used for marking from the position of "id" here: index 0, so
// KeyRole + 0. The order may change, but "id" must stay in the list.
const QStringList kListRowKeys { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("status"),
    QStringLiteral("year"), QStringLiteral("image") };

} // namespace

AnimeListScreen::AnimeListScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel(kListRowKeys, this))
    , m_rows(new RowSubsetModel(
          m_jsonData, JsonListModel::KeyRole + int(kListRowKeys.indexOf(QStringLiteral("id"))), this))
{
    // The default list loaded by onLoad keeps this title; only a choice taken in onWillAppear
    // replaces it.
    setTitle(kListTitle);
    setRoutes(Route::Episode | Route::News);
}

AnimeListScreen::~AnimeListScreen() = default;

bool AnimeListScreen::takesName(const QString& command)
{
    return command == QLatin1String(commands::getByYear) || command == QLatin1String(commands::getBySeason)
        || command == QLatin1String(commands::getByGenres) || command == QLatin1String(commands::getByAge);
}

bool AnimeListScreen::isListCommand(const QString& command)
{
    return fixedTitles().contains(command) || takesName(command);
}

QString AnimeListScreen::listTitle(const QString& command, const QString& name)
{
    // For example, getByYear with the name "2015" is titled "2015", while getMost ignores the
    // name. An unknown command gives an empty title.
    return takesName(command) ? name : fixedTitles().value(command);
}

void AnimeListScreen::deriveRequestValues()
{
    // These values reach a request only when copied into m_params with a new list. Calling getData
    // again for the same list sends the modes that were current when it was chosen.
    m_cmode = preferences().cmode();
    m_hiddenMode = preferences().hiddenMode();
}

void AnimeListScreen::onLoad()
{
    deriveRequestValues();
    if (m_params.command.isEmpty())
        m_params = Params { QString::fromLatin1(commands::getAllAnime), {}, m_cmode, m_hiddenMode };
    getData();
}

void AnimeListScreen::onWillAppear()
{
    deriveRequestValues();
    // A choice handed over by the filter pickers is taken once; anything else in `command` is
    // not ours to consume and stays where it is.
    const QString command = preferences().readString(PreferenceKeys::command);
    if (!isListCommand(command))
        return;
    const bool named = takesName(command);
    // The name is read only for a command that uses it; for the others a stored name is neither
    // used nor removed below.
    const QString name = named ? preferences().readString(PreferenceKeys::name) : QString();
    m_params = Params { command, name, m_cmode, m_hiddenMode };
    setTitle(listTitle(command, name));
    std::vector<Preferences::Change> removals { { QString(PreferenceKeys::command),
        QJsonValue(QJsonValue::Undefined) } };
    if (named)
        removals.push_back({ QString(PreferenceKeys::name), QJsonValue(QJsonValue::Undefined) });
    // Both keys go in one apply, and before the request, so the next appearance finds no choice
    // and does not load the list again.
    preferences().apply(removals);
    getData();
}

void AnimeListScreen::onDidAppear()
{
    // Read at each appearance because the library may have changed while another screen was in
    // front.
    getFavoritesArray();
}

void AnimeListScreen::getData()
{
    // No request can be built for some parameters; returning before the counter moves leaves an
    // earlier request the newest.
    const std::optional<requests::Request> request
        = requests::animeList(m_params.command, m_params.name, m_params.cmode, m_params.hiddenMode);
    if (!request)
        return;
    // A new screen with a choice pending asks for two lists at once; the older answer, whenever it
    // comes, would put one list under the other's title. A failure keeps the list on screen.
    const int number = ++m_listRequestsSent;
    waited::Options options;
    // If request 1 is in flight when 2 is sent, the counter is 2: the test for 1 compares 1 with 2
    // and fails, the one for 2 holds.
    options.stillWanted = [this, number] { return number == m_listRequestsSent; };
    // When nothing goes out the number is given back. With request 1 in flight and 2 refused, the
    // counter returns to 1, so the answer to 1 is still accepted.
    if (!waited::send(
            *this, *request, [this](const QJsonObject& answer) { showList(answer); }, std::move(options)))
        --m_listRequestsSent; // offline: nothing was sent
}

void AnimeListScreen::showList(const QJsonObject& answer)
{
    const QJsonArray records = answer::records(answer, QStringLiteral("result"));
    // Matches are passed to m_rows as row numbers of m_jsonData, so the search and the model must
    // hold the same records before the filter runs.
    m_search = KeywordSearch(records);
    m_jsonData->replace(records);
    // A search under way applies to the new list at once.
    filterContentForSearchText();
    // Counts every answer shown, even one equal to the last, so the table scrolls back each time.
    // A failed request does not get here.
    ++m_loads;
    emit loaded();
}

void AnimeListScreen::setSearchActive(bool active)
{
    if (active == m_searchActive)
        return;
    m_searchActive = active;
    // Opening the search folds the list's keywords, before the first keystroke.
    if (active)
        m_search.prepare();
    // Closing the search this way shows the whole list but keeps m_searchText, which applies again
    // on reopening. cancelSearch is the call that empties it.
    filterContentForSearchText();
    emit searchChanged();
}

void AnimeListScreen::updateSearchResults(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    filterContentForSearchText();
    emit searchChanged();
}

void AnimeListScreen::cancelSearch()
{
    // Both fields are set directly rather than through their setters, so the list is filtered once
    // and one searchChanged covers both.
    m_searchText.clear();
    m_searchActive = false;
    filterContentForSearchText();
    emit searchChanged();
}

void AnimeListScreen::filterContentForSearchText()
{
    // An open search with no text yet shows the full list, not an empty result.
    if (m_searchActive && !m_searchText.isEmpty())
        m_rows->showRows(m_search.find(m_searchText));
    else
        m_rows->showAll();
}

void AnimeListScreen::selectRow(int row)
{
    // Translates the shown position into a record. If a search shows records 4 and 9, row 1 is
    // record 9; a negative result means there is no such row.
    const int record = m_rows->sourceRow(row);
    if (record < 0)
        return;
    navigation::openTitle(*this, navigation::TitleInputs::fromRecord(m_jsonData->record(record)));
}

void AnimeListScreen::showOptions()
{
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    navigation::presentFilterMenu(*this);
}

void AnimeListScreen::getFavoritesArray()
{
    // Without a library the list is empty, which clears any marks.
    const QStringList listed = context().library ? context().library->allListedTitles() : QStringList();
    // The comparison is by order too, so the same ids in another order count as a change.
    if (listed == m_favArray)
        return;
    m_favArray = listed;
    m_rows->setMarked(QSet<QString>(listed.begin(), listed.end()));
    emit favArrayChanged();
}

void AnimeListScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void AnimeListScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}
