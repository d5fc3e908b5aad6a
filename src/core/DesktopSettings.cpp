/*
 * Loads three desktop switches from a JSON file when constructed and writes all three back
 * whenever one changes. Each setter ignores an unchanged value, then stores, saves and signals in
 * that order, so a listener finds both the object and the file already updated, provided the write
 * succeeded.
 */
#include "core/DesktopSettings.h"

#include "core/JsonFile.h"

#include <QDir>
#include <QJsonObject>

#include <algorithm>
#include <iterator>

namespace {
const QString kMpris = QStringLiteral("mpris");
const QString kNewEpisodeCheck = QStringLiteral("newEpisodeCheck");
const QString kCheckInterval = QStringLiteral("checkIntervalMinutes");

int clampedInterval(int minutes)
{
    // Relies on kIntervals being in ascending order: 5 becomes 15, 500 becomes 240, and 45 stays.
    return std::clamp(minutes, DesktopSettings::kIntervals[0],
        DesktopSettings::kIntervals[std::size(DesktopSettings::kIntervals) - 1]);
}
} // namespace

DesktopSettings::DesktopSettings(QString filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    // A value of another kind reads as its default.
    const QJsonObject stored = jsonFile::read(m_filePath);
    m_mpris = stored.value(kMpris).toBool(true);
    m_newEpisodeCheck = stored.value(kNewEpisodeCheck).toBool(true);
    const QJsonValue interval = stored.value(kCheckInterval);
    // A number with a fraction is no int, so toInt() falls back to the default.
    if (interval.isDouble())
        m_checkIntervalMinutes = clampedInterval(interval.toInt(kDefaultInterval));
}

QString DesktopSettings::pathIn(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("desktop.json"));
}

void DesktopSettings::setMpris(bool on)
{
    if (on == m_mpris)
        return;
    m_mpris = on;
    save();
    emit mprisChanged(on);
}

void DesktopSettings::setNewEpisodeCheck(bool on)
{
    if (on == m_newEpisodeCheck)
        return;
    m_newEpisodeCheck = on;
    save();
    emit newEpisodeCheckChanged(on);
}

void DesktopSettings::setCheckIntervalMinutes(int minutes)
{
    minutes = clampedInterval(minutes);
    // Compared after clamping, so asking for 500 when 240 is set neither saves nor signals.
    if (minutes == m_checkIntervalMinutes)
        return;
    m_checkIntervalMinutes = minutes;
    save();
    emit checkIntervalMinutesChanged(minutes);
}

void DesktopSettings::save() const
{
    jsonFile::write(m_filePath,
        QJsonObject { { kMpris, m_mpris }, { kNewEpisodeCheck, m_newEpisodeCheck },
            { kCheckInterval, m_checkIntervalMinutes } });
}
