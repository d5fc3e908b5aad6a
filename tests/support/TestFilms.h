#pragma once

#include <QList>
#include <QString>

// Small films made by ffmpeg for the player's tests: a moving test picture and a tone.
namespace testFilms {

// A chapter of a film: its title and where it starts; it ends where the next one starts, the
// last one at the film's end.
struct Chapter {
    QString title;
    double start = 0;
};

struct Film {
    int seconds = 2;
    // Two audio tracks (Japanese "Original", Arabic "Dub") and two subtitle tracks (Arabic,
    // English), each with its language and title, in a Matroska file.
    bool withTracks = false;
    QList<Chapter> chapters {};
};

// Writes the film to `path`; false (with ffmpeg's complaint logged) when it could not be made.
bool make(const QString& path, const Film& film);

} // namespace testFilms
