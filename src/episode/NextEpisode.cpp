/*
 * Walks a title's records in order; the first id match alone decides the answer.
 */
#include "episode/NextEpisode.h"

#include "protocol/AnswerReader.h"

std::optional<QJsonObject> episodeAfter(const QJsonArray& records, const QString& epID)
{
    // Otherwise a record with an empty id could match.
    if (epID.isEmpty())
        return std::nullopt;
    const QString idKey = QStringLiteral("id");
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (answer::text(records.at(i).toObject(), idKey) != epID)
            continue;
        const std::optional<QJsonObject> next = answer::objectAt(records, i + 1);
        // No skipping ahead: with ids 5, empty, 7, nothing follows 5.
        if (!next || answer::text(*next, idKey).value_or(QString()).isEmpty())
            return std::nullopt;
        return next;
    }
    return std::nullopt;
}
