/*
 * Supplies the record keys for the title models and reduces an answer to its usable records.
 */
#include "lists/ListRecords.h"

#include "protocol/AnswerReader.h"

namespace ListRecords {

const QStringList& titleKeys()
{
    // Built on the first call and kept for the program's lifetime, so the returned reference stays
    // valid.
    static const QStringList keys { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("status"),
        QStringLiteral("year"), QStringLiteral("image") };
    return keys;
}

QJsonArray records(const QJsonObject& answer)
{
    QJsonArray kept;
    for (const QJsonValue& value : answer::list(answer, QStringLiteral("result"))) {
        if (value.isObject())
            kept.append(value);
    }
    return kept;
}

} // namespace ListRecords
