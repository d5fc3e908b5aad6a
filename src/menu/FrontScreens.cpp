#include "menu/FrontScreens.h"

const QList<FrontScreen>& frontScreens()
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
