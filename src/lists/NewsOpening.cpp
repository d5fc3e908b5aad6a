/*
 * Builds a news details screen from a routed dictionary and pushes it on top of the calling
 * screen.
 */
#include "lists/NewsOpening.h"

#include "app/ui/Screen.h"
#include "app/ui/ScreenContext.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"

namespace NewsOpening {

void openRouted(Screen& from, const ScreenContext& context, const QVariantMap& info)
{
    const QVariantMap inputs {
        { QStringLiteral("newsID"), info.value(QStringLiteral("newsID")).toString() },
        { QStringLiteral("newsTitle"), info.value(QStringLiteral("newsTitle")).toString() },
    };
    // A null result from the factory pushes nothing; otherwise ownership moves to the shell, so
    // the pointer must not be used afterwards.
    if (auto news = context.factory->create(QStringLiteral("newsDetails"), inputs))
        context.shell->push(&from, std::move(news), true);
}

} // namespace NewsOpening
