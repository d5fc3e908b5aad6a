/*
 * Opens the details screen for an anime record: open checks the connection, picks the screen
 * identifier, renames the record's fields into screen inputs, then has the factory build the
 * screen and the shell push it. Being offline and getting no screen from the factory both end in
 * an empty string.
 */
#include "details/AnimeOpening.h"

#include "app/core/PreferenceKeys.h"
#include "app/core/Preferences.h"
#include "app/ui/Screen.h"
#include "app/ui/ScreenContext.h"
#include "app/ui/ScreenFactory.h"
#include "app/ui/Shell.h"
#include "platform/Connectivity.h"
#include "protocol/AnswerReader.h"

#include <array>
#include <utility>

namespace AnimeOpening {

QString detailsIdentifier(const Preferences& preferences, Opener opener)
{
    // The opener is tested first, so LastSeen gets AnimeDetails without the preference being read.
    if (opener != Opener::LastSeen && preferences.alternativeLayout())
        return QStringLiteral("NewAnimeDetails");
    return QStringLiteral("AnimeDetails");
}

QVariantMap detailsInputs(const QJsonObject& record)
{
    // Details input <- anime record key.
    static const std::array<std::pair<QString, QString>, 5> inputs { {
        { QStringLiteral("animeID"), QStringLiteral("id") },
        { QStringLiteral("animeName"), QStringLiteral("name") },
        { QStringLiteral("status"), QStringLiteral("status") },
        { QStringLiteral("year"), QStringLiteral("year") },
        { QStringLiteral("animeImageURL"), QStringLiteral("image") },
    } };
    QVariantMap values;
    // A record with the number 42 as its id and no year gives "42" for animeID and an empty year;
    // all five inputs are present either way.
    for (const auto& [input, key] : inputs)
        values.insert(input, answer::text(record, key).value_or(QString()));
    return values;
}

QString open(Screen& from, const ScreenContext& context, const QJsonObject& record, Opener opener)
{
    if (!from.connected()) {
        from.showAlert(Screen::kNoConnection, QString());
        return {};
    }
    const QString identifier = detailsIdentifier(*context.preferences, opener);
    auto details = context.factory->create(identifier, detailsInputs(record));
    if (!details)
        return {};
    context.shell->push(&from, std::move(details), true);
    return identifier;
}

} // namespace AnimeOpening
