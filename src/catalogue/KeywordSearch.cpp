/*
 * Finds the records whose `keywords` text contains a query, ignoring case. The constructor folds
 * each record's keywords once and find() folds the query in the same way, so an exact comparison
 * is enough at search time.
 */
#include "catalogue/KeywordSearch.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {
const QString kKeywords = QStringLiteral("keywords");
} // namespace

KeywordSearch::KeywordSearch(const QJsonArray& records)
{
    m_folded.reserve(size_t(records.size()));
    for (const QJsonValue& record : records) {
        const QJsonValue keywords = record.toObject().value(kKeywords);
        // A record without text keywords still takes a slot, because find() returns positions in
        // this list as row numbers.
        m_folded.push_back(keywords.isString() ? fold(keywords.toString()) : QString());
    }
}

QString KeywordSearch::fold(const QString& text)
{
    // Simple folding never changes a code point's UTF-16 length, so the text is folded in place.
    QString folded = text;
    QChar* out = folded.data();
    const qsizetype size = folded.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = out[i];
        if (c.isHighSurrogate() && i + 1 < size && out[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::toCaseFolded(QChar::surrogateToUcs4(c, out[i + 1]));
            out[i] = QChar(QChar::highSurrogate(code));
            out[i + 1] = QChar(QChar::lowSurrogate(code));
            // The pair was folded as one code point, so its second half is skipped.
            ++i;
        } else {
            out[i] = c.toCaseFolded();
        }
    }
    return folded;
}

QList<int> KeywordSearch::find(const QString& text) const
{
    QList<int> rows;
    // An empty query finds nothing; as a substring it would match every keyword text.
    if (text.isEmpty())
        return rows;
    const QString needle = fold(text);
    for (size_t i = 0; i < m_folded.size(); ++i) {
        const QString& keywords = m_folded[i];
        if (!keywords.isNull() && keywords.contains(needle, Qt::CaseSensitive))
            rows.append(int(i));
    }
    return rows;
}
