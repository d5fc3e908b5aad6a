#pragma once

#include <QList>
#include <QString>

// A short film made by ffmpeg for the player's tests: a test picture (unless `picture` is false:
// the window tests draw no video offscreen) and a tone, `seconds` long, with the chapters given
// (each a title and its start; a chapter ends where the next starts, the last one at the end).
// False, with ffmpeg's complaint logged, when it could not be made.
struct FilmChapter {
    QString title;
    double start = 0;
};
[[nodiscard]] bool makeTestFilm(
    const QString& path, double seconds, const QList<FilmChapter>& chapters = {}, bool picture = true);
