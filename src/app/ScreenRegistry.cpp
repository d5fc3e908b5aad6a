#include "app/ui/ScreenFactory.h"

#include "app/PlaceholderScreen.h"
#include "catalogue/AnimeListTableViewController.h"
#include "catalogue/OptionsDetailsTableViewController.h"
#include "catalogue/OptionsTableViewController.h"
#include "catalogue/ViewController.h"
#include "catalogue/genresTableViewController.h"

// The one list of screens. A screen, once built, replaces its placeholder line with
// `factory.add<ItsController>("identifier");`. The routes given to a placeholder are those the
// real screen answers while on display (its controller then declares them with setRoutes).

const QList<ScreenFactory::FrontScreen>& ScreenFactory::frontScreens()
{
    static const QList<FrontScreen> screens {
        { QStringLiteral("mainV"), QStringLiteral("الرئيسية") },
        { QStringLiteral("animeListView"), QStringLiteral("قائمة الأنمي") },
        { QStringLiteral("calendarView"), QStringLiteral("مواعيد الحلقات") },
        { QStringLiteral("newsView"), QStringLiteral("أخبار الأنمي") },
        { QStringLiteral("favoritesView"), QStringLiteral("المفضلة") },
        { QStringLiteral("lastSeenView"), QStringLiteral("اخر المشاهدات") },
        { QStringLiteral("settingsView"), QStringLiteral("الإعدادات") },
    };
    return screens;
}

namespace {

// A screen not built yet: shows its title and the inputs it received, takes the inputs the real
// screen will declare and answers the routes it will answer.
void addPlaceholder(ScreenFactory& factory, const QString& identifier, const QString& title,
    Screen::Routes routes = {}, const QStringList& inputs = {})
{
    factory.add(identifier, [title, routes, inputs](const ScreenContext& context) {
        return std::make_unique<PlaceholderScreen>(context, title, routes, inputs);
    });
}

// The inputs of the screens the placeholders stand for.
const QStringList kDetailsInputs { QStringLiteral("animeID"), QStringLiteral("animeName"),
    QStringLiteral("status"), QStringLiteral("year"), QStringLiteral("animeImageURL") };
const QStringList kEpisodeInputs { QStringLiteral("epID"), QStringLiteral("animeID"),
    QStringLiteral("animeName"), QStringLiteral("epName"), QStringLiteral("epImage"),
    QStringLiteral("epImage300"), QStringLiteral("enableWriteComment") };
const QStringList kNewsInputs { QStringLiteral("newsID"), QStringLiteral("newsTitle") };
const QStringList kRelatedInputs { QStringLiteral("animeID"), QStringLiteral("rootID") };

} // namespace

void registerScreens(ScreenFactory& factory)
{
    const Screen::Routes both = Screen::Route::Episode | Screen::Route::News;

    // Front screens (the side menu's destinations).
    factory.add<ViewController>(QStringLiteral("mainV"));
    factory.add<AnimeListTableViewController>(QStringLiteral("animeListView"));
    addPlaceholder(factory, QStringLiteral("calendarView"), QStringLiteral("مواعيد الحلقات"));
    addPlaceholder(factory, QStringLiteral("newsView"), QStringLiteral("أخبار الأنمي"), both);
    addPlaceholder(factory, QStringLiteral("favoritesView"), QStringLiteral("المفضلة"), both);
    addPlaceholder(factory, QStringLiteral("lastSeenView"), QStringLiteral("اخر المشاهدات"), both);
    addPlaceholder(factory, QStringLiteral("settingsView"), QStringLiteral("الإعدادات"), both);

    // Pushed and presented screens.
    addPlaceholder(
        factory, QStringLiteral("AnimeDetails"), QStringLiteral("تفاصيل الأنمي"), both, kDetailsInputs);
    addPlaceholder(
        factory, QStringLiteral("NewAnimeDetails"), QStringLiteral("تفاصيل الأنمي"), {}, kDetailsInputs);
    addPlaceholder(
        factory, QStringLiteral("RelatedAnimeList"), QStringLiteral("ذات صلة"), both, kRelatedInputs);
    addPlaceholder(factory, QStringLiteral("EPDetails"), QStringLiteral("الحلقة"), both, kEpisodeInputs);
    addPlaceholder(
        factory, QStringLiteral("newsDetails"), QStringLiteral("الخبر"), Screen::Route::Episode, kNewsInputs);
    factory.add<OptionsTableViewController>(QStringLiteral("options"));
    factory.add<OptionsDetailsTableViewController>(QStringLiteral("optionsDetails"));
    factory.add<genresTableViewController>(QStringLiteral("genresTable"));
    addPlaceholder(factory, QStringLiteral("LoginView"), QStringLiteral("تسجيل الدخول"));
}
