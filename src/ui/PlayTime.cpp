/*
 * Splits seconds into hours, minutes and seconds by whole division, after dropping the fraction:
 * 3725.9 counts as 3725 and reads "1:02:05".
 */
#include "ui/PlayTime.h"

#include <cmath>

QString PlayTime::text(double seconds)
{
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? qint64(std::floor(seconds)) : 0;
    const qint64 h = s / 3600;
    const qint64 m = s / 60 % 60;
    const QString ss = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}
