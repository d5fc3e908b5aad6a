#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include <vector>

// The local search of a loaded list: which records' `keywords` contain a text, ignoring letter
// case only (accents and every other mark must match: "pokemon" does not find "pokémon").
//
// Each record's keywords are case-folded once, when the search is first used on a list (a list
// nobody searches costs nothing more to load), so a keystroke folds only the typed text and runs
// a plain substring scan over the folded texts.
class KeywordSearch {
public:
    KeywordSearch() = default;
    // Keeps the records (shared, not copied).
    explicit KeywordSearch(QJsonArray records);

    // Folds every record's keywords, once; find() does it when it has not been done.
    void prepare() const;

    // The positions of the matching records, in list order. An empty text matches nothing: the
    // caller shows the whole list then. A record whose `keywords` is not a text never matches.
    [[nodiscard]] QList<int> find(const QString& text) const;
    // The matching records themselves, in list order (empty for an empty text).
    [[nodiscard]] QJsonArray matching(const QString& text) const;

    // Letter case folded code point by code point, the same folding Qt::CaseInsensitive compares
    // with, so the result never differs from a case-insensitive contains().
    [[nodiscard]] static QString fold(QString text);

private:
    QJsonArray m_records;
    mutable bool m_prepared = false;
    mutable std::vector<QString> m_folded; // a null text for records without textual keywords
};
