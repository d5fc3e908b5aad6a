/*
 * Stores a reply's validators as a small JSON file beside the cached picture and turns them back
 * into conditional request headers.
 */
#include "platform/ImageValidators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace imageValidators {

namespace {
const QByteArray kETag = QByteArrayLiteral("ETag");
const QByteArray kLastModified = QByteArrayLiteral("Last-Modified");
} // namespace

QString pathFor(const QString& cacheFile)
{
    // For `cache/ab12` this gives `cache/validators/ab12`; being in a sub-folder, it is not listed
    // or counted by the trim.
    const QFileInfo file(cacheFile);
    return file.dir().filePath(QLatin1String(kFolder) + QLatin1Char('/') + file.fileName());
}

void store(const QString& cacheFile, const QNetworkReply& reply)
{
    QJsonObject validators;
    for (const QByteArray& name : { kETag, kLastModified }) {
        const QByteArray value = reply.rawHeader(name);
        if (!value.isEmpty())
            validators.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    const QString path = pathFor(cacheFile);
    // Old validators must not survive a new answer without any: they would describe a different
    // copy, and a 304 could then keep the wrong picture.
    if (validators.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(validators).toJson(QJsonDocument::Compact));
    out.commit();
}

void applyTo(QNetworkRequest& request, const QString& cacheFile)
{
    QFile file(pathFor(cacheFile));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // At most 64 KiB is read. Text that does not parse yields an empty object, so both values are
    // empty and no header is set.
    const QJsonObject validators = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    const QByteArray etag = validators.value(QString::fromLatin1(kETag)).toString().toLatin1();
    const QByteArray lastModified
        = validators.value(QString::fromLatin1(kLastModified)).toString().toLatin1();
    if (!etag.isEmpty())
        request.setRawHeader("If-None-Match", etag);
    if (!lastModified.isEmpty())
        request.setRawHeader("If-Modified-Since", lastModified);
}

} // namespace imageValidators
