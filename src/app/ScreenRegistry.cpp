#include "app/ui/ScreenFactory.h"

#include "catalogue/ViewController.h"

// The one list of screens. A screen's issue replaces its placeholder line with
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

void registerScreens(ScreenFactory& factory)
{
    const Screen::Routes both = Screen::Route::Episode | Screen::Route::News;

    // Front screens (the side menu's destinations).
    factory.add<ViewController>(QStringLiteral("mainV"));
    factory.addPlaceholder(QStringLiteral("animeListView"), QStringLiteral("قائمة الأنمي"), both);
    factory.addPlaceholder(QStringLiteral("calendarView"), QStringLiteral("مواعيد الحلقات"));
    factory.addPlaceholder(QStringLiteral("newsView"), QStringLiteral("أخبار الأنمي"), both);
    factory.addPlaceholder(QStringLiteral("favoritesView"), QStringLiteral("المفضلة"), both);
    factory.addPlaceholder(QStringLiteral("lastSeenView"), QStringLiteral("اخر المشاهدات"), both);
    factory.addPlaceholder(QStringLiteral("settingsView"), QStringLiteral("الإعدادات"), both);

    // Pushed and presented screens.
    factory.addPlaceholder(QStringLiteral("AnimeDetails"), QStringLiteral("تفاصيل الأنمي"), both);
    factory.addPlaceholder(QStringLiteral("NewAnimeDetails"), QStringLiteral("تفاصيل الأنمي"));
    factory.addPlaceholder(QStringLiteral("RelatedAnimeList"), QStringLiteral("ذات صلة"), both);
    factory.addPlaceholder(QStringLiteral("EPDetails"), QStringLiteral("الحلقة"), both);
    factory.addPlaceholder(QStringLiteral("newsDetails"), QStringLiteral("الخبر"), Screen::Route::Episode);
    factory.addPlaceholder(QStringLiteral("options"), QStringLiteral("التصفية"));
    factory.addPlaceholder(QStringLiteral("optionsDetails"), QStringLiteral("التصفية"));
    factory.addPlaceholder(QStringLiteral("genresTable"), QStringLiteral("التصنيف"));
    factory.addPlaceholder(QStringLiteral("LoginView"), QStringLiteral("تسجيل الدخول"));
}
