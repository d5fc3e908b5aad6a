#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// Which chapters of a video are its opening and its ending, told by their titles, and where a
// skip from a position lands.
namespace introchapters {

enum class Kind { Other, Opening, Ending };

// A title names the opening or the ending when, trimmed, it equals one of the known names
// (letter case aside): "Opening", "OP", "Intro", "المقدمة"... and "Ending", "ED", "Outro",
// "Credits", "الخاتمة"...
[[nodiscard]] Kind kindOf(const QString& title);

struct Chapter {
    QString title;
    double start = 0; // seconds
};
// The player's chapter list ({ title, start } maps), in its order.
[[nodiscard]] QList<Chapter> fromPlayer(const QVariantList& list);

struct Skip {
    Kind kind = Kind::Opening;
    double to = 0; // where the skip lands, in seconds
};
// Inside an opening or ending chapter: a skip to its end (the next chapter's start, or the
// video's end). Without an opening chapter, before a marked intro length: a skip to it.
[[nodiscard]] std::optional<Skip> skipAt(
    const QList<Chapter>& chapters, double position, double duration, double introLength);
// The video's chapters mark no opening: the intro length the user marks applies.
[[nodiscard]] bool marksNoOpening(const QList<Chapter>& chapters);

} // namespace introchapters
