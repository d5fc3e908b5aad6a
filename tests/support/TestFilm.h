#pragma once

#include <QString>

// A two-second film with a picture (320 × 240, 25 frames a second) and a tone, made by ffmpeg in
// `folder`; its path, or empty (with a warning) when ffmpeg could not make it.
QString makeTestFilm(const QString& folder);
