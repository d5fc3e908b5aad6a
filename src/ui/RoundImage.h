#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A picture cut to a circle with a thin border (profile pictures). Reads local files and
// bundled resources only; remote pictures come through an ImageRequest first.
// Not final: QML derives from creatable types.
class RoundImage : public QQuickPaintedItem {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundImage)
    QML_ELEMENT

    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderChanged FINAL)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderChanged FINAL)
    Q_PROPERTY(bool ready READ ready NOTIFY sourceChanged FINAL)

public:
    explicit RoundImage(QQuickItem* parent = nullptr);

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    [[nodiscard]] QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& colour);
    [[nodiscard]] double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    [[nodiscard]] bool ready() const { return !m_image.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void borderChanged();

private:
    QUrl m_source;
    QImage m_image;
    QColor m_borderColor = Qt::white;
    double m_borderWidth = 0;
};
