#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Pictures as a server sends them: `image` encoded as PNG bytes.
QByteArray pngOf(const QImage& image);
// A picture of one colour.
QByteArray pngBytes(const QSize& size, const QColor& colour);
