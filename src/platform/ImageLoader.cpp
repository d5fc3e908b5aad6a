#include "platform/ImageLoader.h"

#include "core/LogCategories.h"
#include "platform/ImageCacheTrim.h"
#include "platform/ImageValidators.h"
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <QTimer>

namespace {

// Replaces a cache file whole or not at all: a view never reads half a picture.
bool saveCacheFile(const QString& path, const QByteArray& data)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
}

// Only what a picture decoder recognises goes into the cache: an error page answered with 200
// would otherwise stand for the picture for ever.
bool looksLikePicture(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

QByteArray readCacheFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ImageLoader::ImageLoader(QNetworkAccessManager* network, QString cacheDir, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_cacheDir(std::move(cacheDir))
    , m_startedAt(QDateTime::currentDateTimeUtc())
{
    QDir().mkpath(m_cacheDir);
    // The task captures copies and not `this`, so it may outlive the loader. Files renewed from
    // `m_startedAt` on are out of its reach.
    QThreadPool::globalInstance()->start([folder = m_cacheDir, keepFrom = m_startedAt] {
        trimImageCache(folder, kCacheBytes, keepFrom);
    });
}

QString ImageLoader::cachePath(const QUrl& url) const
{
    // The file name comes from a hash of the URL, never from the URL itself, so no server text
    // decides where a file is written.
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return m_cacheDir + QLatin1Char('/') + QString::fromLatin1(hash);
}

QUrl ImageLoader::localFile(const QUrl& url) const
{
    // A picture never replaced has revision 0 and a plain address; after its first replacement the
    // address ends in `?r=1`, after the second in `?r=2`.
    QUrl file = QUrl::fromLocalFile(cachePath(url));
    // A replaced picture's address carries its revision; a local file's name ignores the query.
    if (const int revision = m_revisions.value(url); revision > 0)
        file.setQuery(QStringLiteral("r=%1").arg(revision));
    return file;
}

void ImageLoader::fetch(const QUrl& url, QObject* context, Done done)
{
    if (!done)
        return;
    // A destroyed context and a null one both leave the guard empty, so `hasContext` tells them
    // apart: without a context the answer is delivered regardless, with one only while it lives.
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, done](const QUrl& file, bool fromCache) {
        if (!hasContext || guard)
            done(file, fromCache);
    };

    // Local files and bundled resources need no cache.
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc")) {
        QTimer::singleShot(0, this, [deliver, url] { deliver(url, true); });
        return;
    }
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        QTimer::singleShot(0, this, [deliver] { deliver(QUrl(), false); });
        return;
    }
    const QString path = cachePath(url);
    const QFileInfo cached(path);
    // A missing file has size 0, so missing and empty files both count as not cached and are
    // downloaded.
    if (cached.size() > 0) {
        // Once renewed, the time is no longer before `m_startedAt`, so later hits in this session
        // skip the write.
        if (cached.lastModified() < m_startedAt)
            markUsed(path);
        // Delivered from the event loop like a download, so callers see one order of events.
        QTimer::singleShot(0, this, [this, deliver, url] { deliver(localFile(url), true); });
        return;
    }

    // The first caller creates the entry and starts the download; later ones only add themselves
    // to the list and are answered by the same reply.
    auto& waiters = m_waiting[url];
    waiters.append(deliver);
    if (waiters.size() > 1)
        return; // already downloading
    emit pendingChanged();

    QNetworkReply* reply = get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finished(url, reply); });
}

void ImageLoader::revalidate(const QUrl& url)
{
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    const QString path = cachePath(url);
    // Without a copy there is nothing to compare with, and validators left behind could bring a
    // 304 with no picture to go with it.
    if (QFileInfo(path).size() <= 0)
        return;
    if (const auto running = m_revalidating.find(url); running != m_revalidating.end()) {
        // The answer on its way may predate the change this call is about: ask once more after it.
        *running = true;
        return;
    }
    // False means nobody has asked again yet; a second call while this entry exists turns it true.
    m_revalidating.insert(url, false);
    emit pendingChanged();

    QNetworkRequest request(url);
    imageValidators::applyTo(request, path);
    QNetworkReply* reply = get(request);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { revalidated(url, reply); });
}

QNetworkReply* ImageLoader::get(QNetworkRequest request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_transferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxBytes || total > kMaxBytes)
            reply->abort();
    });
    return reply;
}

void ImageLoader::markUsed(const QString& path)
{
    // Qt sets a file time only through an open file; read-only mode leaves the content alone.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

void ImageLoader::finished(const QUrl& url, QNetworkReply* reply)
{
    reply->deleteLater();
    QUrl file;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        const QByteArray data = reply->readAll();
        if (!looksLikePicture(data)) {
            qCInfo(lcImages) << "not a picture" << url.toDisplayString();
        } else if (saveCacheFile(cachePath(url), data)) {
            imageValidators::store(cachePath(url), *reply);
            file = localFile(url);
        } else {
            qCInfo(lcImages) << "could not cache" << url.toDisplayString();
        }
    } else {
        qCInfo(lcImages) << "download failed" << url.toDisplayString() << reply->errorString();
    }

    const QList<Done> waiters = m_waiting.take(url);
    emit pendingChanged();
    for (const Done& done : waiters)
        done(file, false);
}

void ImageLoader::revalidated(const QUrl& url, QNetworkReply* reply)
{
    reply->deleteLater();
    const QString path = cachePath(url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    QByteArray data = answered ? reply->readAll() : QByteArray();
    if (!data.isEmpty() && !looksLikePicture(data)) {
        qCInfo(lcImages) << "revalidation answered no picture" << url.toDisplayString();
        data.clear();
    }
    if (data.isEmpty()) {
        // 304 Not Modified among them: the copy stays, and so does its local address.
        if (status != 304)
            qCInfo(lcImages) << "revalidation failed" << url.toDisplayString() << reply->errorString();
    } else if (data == readCacheFile(path)) {
        imageValidators::store(path, *reply);
    } else if (saveCacheFile(path, data)) {
        imageValidators::store(path, *reply);
        ++m_revisions[url];
        emit refreshed(url, localFile(url));
    } else {
        qCInfo(lcImages) << "could not cache" << url.toDisplayString();
    }

    const bool again = m_revalidating.take(url);
    emit pendingChanged();
    if (again)
        revalidate(url);
}
