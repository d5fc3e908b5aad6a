#pragma once

#include "core/DecimalText.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

// An id as the servers send it and the store keeps it: text as it is, or a whole JSON number in
// decimal, so 7 and "7" are the same id (ids are compared as text). A null, a boolean, an object,
// an array or a number with a fraction is no id at all.
[[nodiscard]] inline std::optional<QString> idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return std::nullopt;
    // Integers keep every digit even beyond a double's exact range.
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return QString::number(exact.toLongLong());
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number))
        return std::nullopt;
    return decimalText(number);
}
