#include "app/tour/AnimeListTourSteps.h"

#include "app/tour/Tour.h"
#include "catalogue/AnimeListScreen.h"
#include "catalogue/GenrePickerScreen.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

#include <QPointer>

#include <memory>

namespace {

constexpr auto kOnce = Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection);
// How much of the first title's keywords the search types: enough to narrow the list to a few.
constexpr int kTypedLetters = 2;

// A fresh anime list in front, as the home feed's magnifier opens it (a new root: whatever an
// earlier step presented goes away); `whenLoaded` runs once its first list is on screen.
void showAnimeList(
    const ScreenContext& context, std::function<void(AnimeListScreen*)> whenLoaded)
{
    context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
    context.shell->closeMenu(false);
    navigation::installRoot(
        context, navigation::screen::AnimeList, [whenLoaded = std::move(whenLoaded)](Screen& screen) {
            if (auto* list = qobject_cast<AnimeListScreen*>(&screen)) {
                QObject::connect(
                    list, &AnimeListScreen::loaded, list,
                    [list, whenLoaded] { whenLoaded(list); }, kOnce);
            }
        });
}

} // namespace

void addAnimeListTourSteps(Tour& tour)
{
    // The tour walks by the answers: the search types the start of the first title's keywords.
    tour.addStep(QStringLiteral("anime-list-search"), [](const ScreenContext& context) {
        showAnimeList(context, [](AnimeListScreen* list) {
            const QJsonObject first = list->jsonData()->record(0);
            QString keywords = first.value(QStringLiteral("keywords")).toString();
            if (keywords.isEmpty())
                keywords = first.value(QStringLiteral("name")).toString();
            list->setSearchActive(true);
            list->updateSearchResults(keywords.left(kTypedLetters));
        });
    });
    tour.addStep(QStringLiteral("anime-list-filter-menu"), [](const ScreenContext& context) {
        showAnimeList(
            context, [](AnimeListScreen* list) { navigation::presentFilterMenu(*list); });
    });

    // The genre picker with the first two genres it is offered, then the list they choose.
    auto picker = std::make_shared<QPointer<GenrePickerScreen>>();
    tour.addStep(QStringLiteral("anime-list-genre-picker"), [picker](const ScreenContext& context) {
        showAnimeList(context, [picker](AnimeListScreen* list) {
            // The picker's first request is answered later, so its rows are awaited after the push.
            Screen* menu = navigation::presentFilterMenu(*list);
            auto* genres = menu ? qobject_cast<GenrePickerScreen*>(navigation::openGenrePicker(*menu))
                                : nullptr;
            if (!genres)
                return;
            *picker = genres;
            QObject::connect(
                genres->jsonData(), &JsonListModel::countChanged, genres,
                [genres] {
                    genres->toggleRow(0);
                    genres->toggleRow(1);
                },
                kOnce);
        });
    });
    tour.addStep(QStringLiteral("anime-list-by-genres"), [picker](const ScreenContext&) {
        if (*picker)
            (*picker)->handelOkButton();
    });
}
