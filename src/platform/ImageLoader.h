#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Remote pictures for the views: a picture is downloaded once, kept in a disk cache folder and
// handed to QML as a local file URL. The caller learns whether the picture came from the cache,
// because only freshly downloaded pictures fade in. The folder is trimmed to kCacheBytes once per
// launch, on a worker thread, the pictures used least recently going first.
//
// A cached picture is never asked for again, except on `revalidate`: for a picture its server
// may replace at the same address (the account picture).
class ImageLoader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageLoader)
    QML_ELEMENT
    QML_UNCREATABLE("Reached through a screen controller's `images`")

    Q_PROPERTY(int pending READ pending NOTIFY pendingChanged FINAL)

public:
    ImageLoader(QNetworkAccessManager* network, QString cacheDir, QObject* parent = nullptr);

    // `done` runs on the main thread, once, while `context` lives: with the local file and
    // whether it came from the cache, or with an empty URL when the picture could not be had.
    using Done = std::function<void(const QUrl& localFile, bool fromCache)>;
    void fetch(const QUrl& url, QObject* context, Done done);

    // Asks the server whether the cached copy of `url` is still current: conditionally when its
    // validators were kept, else by downloading it again. A different picture replaces the copy
    // and gets a new local address, announced by `refreshed` and handed out by `fetch` from then
    // on, so the views showing the old one load it again instead of keeping what they decoded.
    // Nothing cached: nothing to do, the next fetch downloads. A failure keeps the copy.
    void revalidate(const QUrl& url);

    // The cache file a URL maps to (whether or not it exists yet).
    [[nodiscard]] QString cachePath(const QUrl& url) const;
    // Downloads and revalidations in flight (the tour waits for zero).
    [[nodiscard]] int pending() const { return int(m_waiting.size() + m_revalidating.size()); }

    // A picture larger than this is not a picture we want to keep.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // The cache folder's bound.
    static constexpr qint64 kCacheBytes = 256 * 1024 * 1024;
    // A download that moves no byte for this long fails (pictures have no whole-exchange
    // deadline: a large one on a slow link may take its time).
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }

signals:
    void pendingChanged();
    // The picture at `url` changed on its server; `localFile` is its new local address.
    void refreshed(const QUrl& url, const QUrl& localFile);

private:
    static void markUsed(const QString& path);
    [[nodiscard]] QNetworkReply* get(QNetworkRequest request);
    [[nodiscard]] QUrl localFile(const QUrl& url) const;
    void finished(const QUrl& url, QNetworkReply* reply);
    void revalidated(const QUrl& url, QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QString m_cacheDir;
    QDateTime m_startedAt; // a hit on a file older than this renews its time
    QHash<QUrl, QList<Done>> m_waiting; // one download per URL, however many ask
    QHash<QUrl, bool> m_revalidating; // one at a time per URL; true: asked again meanwhile
    // How often each picture was replaced this session: part of its local address, because QML
    // keeps a decoded picture per address.
    QHash<QUrl, int> m_revisions;
    int m_transferTimeoutMs = 60 * 1000;
};
