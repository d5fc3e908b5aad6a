#pragma once

#include <QLocale>
#include <QString>

#include <cmath>

// A number as the servers expect it in a form value and as screens show an id: plain decimal,
// integral values without a fraction or exponent (1 → "1", 12.0 → "12"), others in the
// shortest form that reads back to the same double (0.5 → "0.5").
[[nodiscard]] inline QString decimalText(double value)
{
    // Integers below 2^53 are exact in a double; larger ones would print as exponents with 'g'.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.007199254740992e15)
        return QString::number(static_cast<qint64>(value));
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
