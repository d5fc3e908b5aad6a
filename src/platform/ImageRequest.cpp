/*
 * Turns a loader and a source URL into a local picture address for QML. Each change of either goes
 * through `schedule`, which drops the old result and queues a single `start`; that asks the loader
 * and publishes its answer.
 */
#include "platform/ImageRequest.h"

#include "platform/ImageLoader.h"

#include <QTimer>

ImageRequest::ImageRequest(QObject* parent)
    : QObject(parent)
{
}

void ImageRequest::setLoader(ImageLoader* loader)
{
    if (loader == m_loader)
        return;
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    // The old loader's signals are cut first, so its replacements no longer reach this request.
    m_loader = loader;
    if (m_loader)
        connect(m_loader, &ImageLoader::refreshed, this, &ImageRequest::onRefreshed);
    emit loaderChanged();
    schedule();
}

void ImageRequest::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    schedule();
}

void ImageRequest::schedule()
{
    // Loader and source are usually set together: ask once, after both.
    ++m_generation;
    // Cleared at once, so the previous picture is not shown under the new source. The generation
    // has already moved on, which makes any answer still on its way stale.
    if (!m_localSource.isEmpty()) {
        m_localSource.clear();
        m_fromCache = false;
        emit resultChanged();
    }
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &ImageRequest::start);
}

void ImageRequest::start()
{
    m_scheduled = false;
    if (m_source.isEmpty() || !m_loader) {
        setLoading(false);
        return;
    }
    // Captured by value: if the source changes from A to B, the answer for A carries the older
    // number and is dropped.
    const quint64 generation = m_generation;
    setLoading(true);
    m_loader->fetch(m_source, this, [this, generation](const QUrl& file, bool fromCache) {
        if (generation != m_generation)
            return;
        setLoading(false);
        m_localSource = file;
        m_fromCache = fromCache;
        emit resultChanged();
    });
}

void ImageRequest::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ImageRequest::onRefreshed(const QUrl& url, const QUrl& localFile)
{
    // Only over a picture already shown: one still on its way comes from the loader as it is now.
    if (url != m_source || m_localSource.isEmpty())
        return;
    m_localSource = localFile;
    m_fromCache = false;
    emit resultChanged();
}
