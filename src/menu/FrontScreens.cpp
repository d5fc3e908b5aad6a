/*
 * Builds the one table of front screens; the side menu's row table refers to its entries by index,
 * so reordering them here changes where the menu rows lead.
 */
#include "menu/FrontScreens.h"

#include "ui/Navigation.h"

const QList<FrontScreen>& frontScreens()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<FrontScreen> screens {
        { navigation::screen::HomeFeed, QStringLiteral("الرئيسية") },
        { navigation::screen::AnimeList, QStringLiteral("قائمة الأنمي") },
        { navigation::screen::ReleaseCalendar, QStringLiteral("مواعيد الحلقات") },
        { navigation::screen::News, QStringLiteral("أخبار الأنمي") },
        { navigation::screen::Favourites, QStringLiteral("المفضلة") },
        { navigation::screen::LastSeen, QStringLiteral("اخر المشاهدات") },
        { navigation::screen::Settings, QStringLiteral("الإعدادات") },
    };
    return screens;
}
