/*
 * Reads and writes whole JSON objects, logging failures instead of throwing. A missing file is the
 * one case read() passes over silently, as on a first start.
 */
#include "core/JsonFile.h"

#include "core/LogCategories.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace jsonFile {

QJsonObject read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp).noquote() << "Cannot read" << path << "-" << file.errorString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcApp).noquote() << path << "holds no JSON object; starting afresh";
        return {};
    }
    return document.object();
}

bool write(const QString& path, const QJsonObject& object)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcApp).noquote() << "Cannot write" << path << "-" << file.errorString();
        return false;
    }
    // Set before the content is written, so the data is not readable by others even in the
    // temporary file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    // The result of write() needs no check of its own: after a failed write, commit() fails too
    // and the old file stays.
    if (!file.commit()) {
        qCWarning(lcApp).noquote() << "Cannot write" << path << "-" << file.errorString();
        return false;
    }
    return true;
}

} // namespace jsonFile
