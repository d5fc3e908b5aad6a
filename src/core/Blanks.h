#pragma once

#include <QChar>
#include <QString>

// Blanks as the client's text fields trim them: spaces of every kind and tabs, never line breaks
// (a comment keeps its line breaks, an e-mail address its inner text).
namespace blanks {

[[nodiscard]] inline bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The text without the blanks at either end.
[[nodiscard]] inline QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace blanks
