#include "protocol/KeywordSearch.h"

namespace KeywordSearch {

bool matches(const QJsonObject& record, const QString& text)
{
    const QJsonValue keywords = record.value(QLatin1String("keywords"));
    return keywords.isString() && keywords.toString().contains(text, Qt::CaseInsensitive);
}

QJsonArray matching(const QJsonArray& records, const QString& text)
{
    QJsonArray kept;
    for (const QJsonValue& value : records) {
        if (matches(value.toObject(), text))
            kept.append(value);
    }
    return kept;
}

} // namespace KeywordSearch
