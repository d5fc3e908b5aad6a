#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ImageLoader;

// The QML side of the image loader: set `loader` and `source`, get `localSource` once the
// picture is on disk, with `fromCache` telling whether it was there already (no fade-in then).
// A source changed while a download runs ignores the stale answer. A picture the loader finds
// replaced on its server (ImageLoader::revalidate) is shown at its new local address.
// Not final: QML derives from creatable types.
class ImageRequest : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageRequest)
    QML_ELEMENT
    Q_MOC_INCLUDE("platform/ImageLoader.h")

    Q_PROPERTY(ImageLoader* loader READ loader WRITE setLoader NOTIFY loaderChanged FINAL)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QUrl localSource READ localSource NOTIFY resultChanged FINAL)
    Q_PROPERTY(bool fromCache READ fromCache NOTIFY resultChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)

public:
    explicit ImageRequest(QObject* parent = nullptr);

    [[nodiscard]] ImageLoader* loader() const { return m_loader; }
    void setLoader(ImageLoader* loader);
    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    [[nodiscard]] QUrl localSource() const { return m_localSource; }
    [[nodiscard]] bool fromCache() const { return m_fromCache; }
    [[nodiscard]] bool loading() const { return m_loading; }

signals:
    void loaderChanged();
    void sourceChanged();
    void resultChanged();
    void loadingChanged();

private:
    void schedule();
    void start();
    void setLoading(bool loading);
    void onRefreshed(const QUrl& url, const QUrl& localFile);

    QPointer<ImageLoader> m_loader;
    QUrl m_source;
    QUrl m_localSource;
    bool m_fromCache = false;
    bool m_loading = false;
    bool m_scheduled = false;
    quint64 m_generation = 0;
};
