/*
 * Turns a routed notification's values into the inputs of the EPDetails screen and pushes it. Some
 * keys change name on the way, such as epid to epID and image300 to epImage300, and a missing one
 * becomes an empty text.
 */
#include "episode/EpisodeOpening.h"

#include "app/ui/Screen.h"
#include "app/ui/ScreenContext.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"

namespace EpisodeOpening {

void openRouted(Screen& from, const ScreenContext& context, const QVariantMap& info, Picture picture)
{
    QVariantMap inputs {
        { QStringLiteral("epID"), info.value(QStringLiteral("epid")).toString() },
        { QStringLiteral("animeID"), info.value(QStringLiteral("animeID")).toString() },
        { QStringLiteral("animeName"), info.value(QStringLiteral("animeName")).toString() },
        { QStringLiteral("epName"), info.value(QStringLiteral("epName")).toString() },
        { QStringLiteral("epImage300"), info.value(QStringLiteral("image300")).toString() },
    };
    // For another Picture value the epImage key is left out altogether, not set to an empty text.
    if (picture == Picture::Included)
        inputs.insert(QStringLiteral("epImage"), info.value(QStringLiteral("image170")).toString());
    if (auto episode = context.factory->create(QStringLiteral("EPDetails"), inputs))
        context.shell->push(&from, std::move(episode), true);
}

} // namespace EpisodeOpening
