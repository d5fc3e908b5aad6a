#pragma once

#include <QString>

// A short film with a moving test picture and a tone, made by ffmpeg at `path`: true when it
// was made (a failure is logged with ffmpeg's words).
bool makeTestFilm(const QString& path, int seconds);
