#include "app/tour/AnimeListTourSteps.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "app/tour/Tour.h"
#include "ui/JsonListModel.h"
#include "ui/ScreenContext.h"
#include "ui/ScreenFactory.h"
#include "ui/Shell.h"
#include "catalogue/AnimeListTableViewController.h"
#include "catalogue/genresTableViewController.h"

#include <QPointer>

#include <memory>

namespace {

constexpr auto kOnce = Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection);
// How much of the first title's keywords the search types: enough to narrow the list to a few.
constexpr int kTypedLetters = 2;

// A fresh anime list in front, as the home feed's magnifier opens it (a new root: whatever an
// earlier step presented goes away); `whenLoaded` runs once its first list is on screen.
void showAnimeList(
    const ScreenContext& context, std::function<void(AnimeListTableViewController*)> whenLoaded)
{
    context.preferences->setFlag(PreferenceKeys::enableDarkMode, false);
    context.shell->closeMenu(false);
    std::unique_ptr<Screen> screen = context.factory->create(QStringLiteral("animeListView"));
    if (auto* list = qobject_cast<AnimeListTableViewController*>(screen.get())) {
        QObject::connect(
            list, &AnimeListTableViewController::loaded, list,
            [list, whenLoaded = std::move(whenLoaded)] { whenLoaded(list); }, kOnce);
    }
    context.shell->installRoot(std::move(screen));
}

// The filter menu over the list, as its filter button presents it; gives the menu.
Screen* presentFilterMenu(const ScreenContext& context, AnimeListTableViewController* list)
{
    std::unique_ptr<Screen> menu = context.factory->create(QStringLiteral("options"));
    Screen* shown = menu.get();
    context.shell->presentModal(list, std::move(menu), true);
    return shown;
}

} // namespace

void addAnimeListTourSteps(Tour& tour)
{
    // The tour walks by the answers: the search types the start of the first title's keywords.
    tour.addStep(QStringLiteral("anime-list-search"), [](const ScreenContext& context) {
        showAnimeList(context, [](AnimeListTableViewController* list) {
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
            context, [&context](AnimeListTableViewController* list) { presentFilterMenu(context, list); });
    });

    // The genre picker with the first two genres it is offered, then the list they choose.
    auto picker = std::make_shared<QPointer<genresTableViewController>>();
    tour.addStep(QStringLiteral("anime-list-genre-picker"), [picker](const ScreenContext& context) {
        showAnimeList(context, [&context, picker](AnimeListTableViewController* list) {
            Screen* menu = presentFilterMenu(context, list);
            std::unique_ptr<Screen> screen = context.factory->create(QStringLiteral("genresTable"));
            auto* genres = qobject_cast<genresTableViewController*>(screen.get());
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
            context.shell->push(menu, std::move(screen), true);
        });
    });
    tour.addStep(QStringLiteral("anime-list-by-genres"), [picker](const ScreenContext&) {
        if (*picker)
            (*picker)->handelOkButton();
    });
}
