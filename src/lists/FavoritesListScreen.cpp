/*
 * Shows one personal list at a time, with the ids read from the library, the records fetched by a
 * request and a search that narrows them. getFavo() is the loading path for both an appearance and
 * a change of list: it resets the title, the empty message and the search, reads the ids into
 * m_favoriteArray and lets getData() send the request. m_jsonData holds the whole answer and
 * m_array2 the matches; a non-empty m_searchText decides which of them selectRow() reads.
 */
#include "lists/FavoritesListScreen.h"

#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "lists/ListRecords.h"
#include "protocol/ContentRequests.h"
#include "protocol/KeywordSearch.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QJsonArray>

namespace {

const QString kEmptyTemplate = QStringLiteral("لا يوجد انمي في %1");

} // namespace

FavoritesListScreen::FavoritesListScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel(ListRecords::titleKeys(), this))
    , m_array2(new JsonListModel(ListRecords::titleKeys(), this))
{
    setTitle(favTitle());
    setRoutes(Route::Episode | Route::News);
}

FavoritesListScreen::~FavoritesListScreen() = default;

QString FavoritesListScreen::emptyText() const
{
    return kEmptyTemplate.arg(favTitle());
}

void FavoritesListScreen::onWillAppear()
{
    getFavo();
}

void FavoritesListScreen::getFavo()
{
    setTitle(favTitle());
    setEmptyShown(false);
    m_favoriteArray = context().library ? context().library->listByKind(m_kind) : QStringList();
    m_jsonData->clear();
    // A fresh search bar for every loaded list: no text in it.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        m_array2->clear();
        emit searchChanged();
    }
    // Emitted once the kind and the ids are both in place, since favTitle, emptyText and
    // searchBarShown are read from them. It also announces the kind that chooseList() set without
    // a signal.
    emit listChanged();
    getData();
    // The number counts the library's ids, not the records received, so it is known before the
    // answer arrives: 12 ids give "title (12)". An empty list keeps the plain title.
    if (!m_favoriteArray.isEmpty())
        setTitle(QStringLiteral("%1 (%2)").arg(favTitle()).arg(m_favoriteArray.size()));
}

void FavoritesListScreen::getData()
{
    // Only the answer to the latest request is shown: switching lists quickly must not let an
    // older list's records arrive last and stand under the newer list's title.
    const quint64 generation = ++m_generation;
    waited::send(*this,
        requests::getFavorite(m_favoriteArray, preferences().cmode(), preferences().hiddenMode()),
        [this, generation](const QJsonObject& answer) {
            if (generation != m_generation)
                return;
            m_jsonData->replace(ListRecords::records(answer));
            // Emptiness is judged by the ids. A list with ids whose answer holds no records shows
            // no empty message.
            setEmptyShown(m_favoriteArray.isEmpty());
            // Text typed while the request was under way was matched against an empty model, so
            // the search runs again over the new records.
            if (filtering())
                filterContentForSearchText(m_searchText);
        });
}

void FavoritesListScreen::setEmptyShown(bool shown)
{
    if (shown == m_emptyShown)
        return;
    m_emptyShown = shown;
    emit emptyChanged();
}

void FavoritesListScreen::showFavorMenu()
{
    Shell::Sheet sheet;
    sheet.actions.append(Shell::Action { kCancel, Shell::Action::Style::Cancel, false, {} });
    for (const ListKind kind :
        { ListKind::Favourites, ListKind::Watched, ListKind::WatchLater, ListKind::WatchingNow }) {
        // `kind` is captured by value because the loop variable is gone by the time an action
        // runs.
        sheet.actions.append(Shell::Action { listKindLabel(kind), Shell::Action::Style::Default, false,
            [this, kind](const QStringList&) { chooseList(kind); } });
    }
    // Wide windows show it as a popover from the screen's top-left corner.
    sheet.anchor = Shell::Anchor { QPointF(0, 0), Shell::Anchor::Arrow::Up };
    shell().actionSheet(this, sheet);
}

// Choosing the list already on display is not filtered out; it simply loads again.
void FavoritesListScreen::chooseList(ListKind kind)
{
    m_kind = kind;
    m_jsonData->clear();
    getFavo();
}

void FavoritesListScreen::filterContentForSearchText(const QString& text)
{
    // The matches are replaced before searchChanged is emitted, so a view that switches to array2
    // finds them ready. The same text again refreshes the matches without a signal, which is what
    // getData() relies on.
    m_array2->replace(text.isEmpty() ? QJsonArray() : KeywordSearch(m_jsonData->array()).matching(text));
    if (text != m_searchText) {
        m_searchText = text;
        emit searchChanged();
    }
}

void FavoritesListScreen::selectRow(int row)
{
    const JsonListModel* shown = filtering() ? m_array2 : m_jsonData;
    // The row counts within the model on display, which may have been cleared or replaced since
    // the view drew it; a row outside it is ignored.
    if (row < 0 || row >= shown->count())
        return;
    navigation::openTitle(*this, navigation::TitleInputs::fromRecord(shown->record(row)));
}

void FavoritesListScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void FavoritesListScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}

QString FavoritesListScreen::listsTitle()
{
    return QStringLiteral("القوائم");
}
