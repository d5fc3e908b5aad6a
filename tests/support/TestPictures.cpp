/*
 * Encodes images as PNG in memory, without touching a file; pngBytes() fills a plain image and
 * hands it to pngOf().
 */
#include "TestPictures.h"

#include <QBuffer>

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngBytes(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return pngOf(image);
}
