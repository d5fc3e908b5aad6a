/*
 * Draws a picture cropped to the ellipse that fills the item, with an optional border on top. The
 * setters skip an unchanged value; otherwise they store it, emit the notify signal and schedule a
 * repaint. Painting uses the image that setSource has already decoded.
 */
#include "ui/RoundImage.h"

#include <QPainter>
#include <QPainterPath>

RoundImage::RoundImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundImage::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    QString path;
    if (source.isLocalFile())
        path = source.toLocalFile();
    else if (source.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + source.path();
    // A failed load also leaves a null image, so ready turns false. The image is replaced before
    // sourceChanged, which announces ready too.
    m_image = path.isEmpty() ? QImage() : QImage(path);
    emit sourceChanged();
    update();
}

void RoundImage::setBorderColor(const QColor& colour)
{
    if (colour == m_borderColor)
        return;
    m_borderColor = colour;
    emit borderChanged();
    update();
}

void RoundImage::setBorderWidth(double width)
{
    if (qFuzzyCompare(width, m_borderWidth))
        return;
    m_borderWidth = width;
    emit borderChanged();
    update();
}

void RoundImage::paint(QPainter* painter)
{
    const QRectF bounds = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        QPainterPath circle;
        circle.addEllipse(bounds);
        painter->save();
        painter->setClipPath(circle);
        // Fill the circle, cropping the longer side.
        const QSizeF size = QSizeF(m_image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        // A 200x100 picture in a 50x50 item scales to 100x50 and starts at x = -25; the clip cuts
        // 25 from each side.
        const QRectF target(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter->drawImage(target, m_image);
        painter->restore();
    }
    if (m_borderWidth > 0) {
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        // The pen straddles its path, so a width of 4 is inset by 2 to stay inside the bounds.
        const double half = m_borderWidth / 2;
        painter->drawEllipse(bounds.adjusted(half, half, -half, -half));
    }
}
