/*
 * Keeps one folded text per record in m_folded, at the same index as the record in m_records, so
 * an index from the scan in find() is the row matching() looks up. The cache is mutable state that
 * const methods fill on the first non-empty search.
 */
#include "protocol/KeywordSearch.h"

#include <QJsonObject>
#include <QJsonValue>

#include <utility>

namespace {
const QString kKeywords = QStringLiteral("keywords");
} // namespace

KeywordSearch::KeywordSearch(QJsonArray records)
    : m_records(std::move(records))
{
}

void KeywordSearch::prepare() const
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_folded.reserve(size_t(m_records.size()));
    for (const QJsonValue& record : m_records) {
        const QJsonValue keywords = record.toObject().value(kKeywords);
        // The null placeholder keeps both lists aligned when a record has no textual keywords.
        m_folded.push_back(keywords.isString() ? fold(keywords.toString()) : QString());
    }
}

QString KeywordSearch::fold(QString folded)
{
    // Simple folding never changes a code point's UTF-16 length, so the text is folded in place
    // (a text the caller hands over is not copied).
    QChar* out = folded.data();
    const qsizetype size = folded.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = out[i];
        if (c.unicode() < 0x80) { // the common case, without the table lookup
            if (c.unicode() >= 'A' && c.unicode() <= 'Z')
                out[i] = QChar(c.unicode() + ('a' - 'A'));
        } else if (c.isHighSurrogate() && i + 1 < size && out[i + 1].isLowSurrogate()) {
            // Both halves form one code point before the lookup: U+10400 (D801 DC00) becomes
            // U+10428 (D801 DC28).
            const char32_t code = QChar::toCaseFolded(QChar::surrogateToUcs4(c, out[i + 1]));
            out[i] = QChar(QChar::highSurrogate(code));
            out[i + 1] = QChar(QChar::lowSurrogate(code));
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
    if (text.isEmpty())
        return rows;
    prepare();
    // Folded by the same routine as the records, so the case-sensitive scan below is enough.
    const QString needle = fold(text);
    for (size_t i = 0; i < m_folded.size(); ++i) {
        const QString& keywords = m_folded[i];
        if (!keywords.isNull() && keywords.contains(needle, Qt::CaseSensitive))
            rows.append(int(i));
    }
    return rows;
}

QJsonArray KeywordSearch::matching(const QString& text) const
{
    QJsonArray kept;
    for (const int row : find(text))
        kept.append(m_records.at(row));
    return kept;
}
