#include "app/tour/AccountTourSteps.h"
#include "app/tour/AnimeListTourSteps.h"
#include "app/tour/CastTourSteps.h"
#include "app/tour/CommentsTourSteps.h"
#include "app/tour/DesktopTourSteps.h"
#include "app/tour/DetailsTourSteps.h"
#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/HomeFeedTourSteps.h"
#include "app/tour/KeyboardTourSteps.h"
#include "app/tour/ListsTourSteps.h"
#include "app/tour/PlayerTourSteps.h"
#include "app/tour/SettingsTourSteps.h"
#include "app/tour/Tour.h"
#include "app/tour/WatchStateTourSteps.h"
#include "menu/FrontScreens.h"
#include "ui/Navigation.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"

// What the tour shows, in order. Each front screen is opened the way the side menu opens it;
// a screen's issue appends the steps that reach its inner screens.
void addTourSteps(Tour& tour)
{
    for (const FrontScreen& front : frontScreens()) {
        tour.addStep(front.identifier, [id = front.identifier](const ScreenContext& context) {
            context.shell->closeMenu(false);
            navigation::replaceFront(context, id);
        });
    }
    tour.addStep(
        QStringLiteral("side-menu"), [](const ScreenContext& context) { context.shell->openMenu(true); });

    // The shell's own pieces, over the last front screen, for a reviewer to look at.
    tour.addStep(QStringLiteral("alert"), [](const ScreenContext& context) {
        context.shell->closeMenu(false);
        Shell::Alert alert { QStringLiteral("رمز وضع الأطفال"), QStringLiteral("أدخل الرمز مرتين"), {}, {} };
        alert.fields = { Shell::Field { QStringLiteral("الرمز"), {}, true, true },
            Shell::Field { QStringLiteral("تأكيد الرمز"), {}, true, true } };
        alert.actions = { Shell::Action { QStringLiteral("إلغاء"), Shell::Action::Style::Cancel, false, {} },
            Shell::Action { QStringLiteral("موافق"), Shell::Action::Style::Default, true, {} } };
        context.shell->alert(alert);
    });
    tour.addStep(QStringLiteral("action-sheet"), [](const ScreenContext& context) {
        Shell::Sheet sheet;
        sheet.actions = { Shell::Action { QStringLiteral("إلغاء"), Shell::Action::Style::Cancel, false, {} },
            Shell::Action { QStringLiteral("المفضلة 😍"), {}, false, {} },
            Shell::Action { QStringLiteral("تم مشاهدته 😊"), {}, false, {} },
            Shell::Action { QStringLiteral("حذف"), Shell::Action::Style::Destructive, false, {} } };
        context.shell->actionSheet(nullptr, sheet);
        context.shell->banner(Shell::Banner { QStringLiteral("تم"), QStringLiteral("تمت الإضافة إلى القائمة"),
            Shell::Banner::Style::Success, 30 });
    });

    // Screens' own steps.
    // The lists come before the home feed's alternative layout, which stays switched on until
    // the next home feed answer and would turn the last-seen list into the anime list.
    addListsTourSteps(tour);
    addSettingsTourSteps(tour);
    addDesktopTourSteps(tour);
    addHomeFeedTourSteps(tour);
    addKeyboardTourSteps(tour);
    addDetailsTourSteps(tour);
    addEpisodeTourSteps(tour);
    addCommentsTourSteps(tour);
    addAnimeListTourSteps(tour);
    addAccountTourSteps(tour);
    addPlayerTourSteps(tour);
    addWatchStateTourSteps(tour);
    // Last: its session stays open to the end.
    addCastTourSteps(tour);
}
