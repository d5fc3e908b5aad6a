#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Looks up "result.0.name" in a JSON document: object keys and array indexes by dots.
inline QJsonValue jsonAt(const QJsonObject& root, const QString& path)
{
    QJsonValue current = root;
    for (const QString& step : path.split('.')) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        if (isIndex && current.isArray())
            current = current.toArray().at(index);
        else if (current.isObject() && current.toObject().contains(step))
            current = current.toObject().value(step);
        else
            return QJsonValue(QJsonValue::Undefined);
    }
    return current;
}
