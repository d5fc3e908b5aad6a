#pragma once

#include <QObject>
#include <QString>

// The desktop switches of the settings screen, kept in `desktop.json` in the data folder, apart
// from the preferences store: whether the media-player interface is offered on the session bus
// (`mpris`), whether new episodes are looked for while the client runs (`newEpisodeCheck`) and
// how often (`checkIntervalMinutes`). Read once when made; every change is written at once.
class DesktopSettings final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopSettings)

public:
    // The intervals the settings screen offers, in minutes; a stored value outside them is kept
    // as long as it lies between the first and the last.
    static constexpr int kIntervals[] = { 15, 30, 60, 120, 240 };
    static constexpr int kDefaultInterval = 30;

    explicit DesktopSettings(QString filePath, QObject* parent = nullptr);

    // The file in a data folder.
    [[nodiscard]] static QString pathIn(const QString& dataDir);

    [[nodiscard]] bool mpris() const { return m_mpris; }
    [[nodiscard]] bool newEpisodeCheck() const { return m_newEpisodeCheck; }
    [[nodiscard]] int checkIntervalMinutes() const { return m_checkIntervalMinutes; }

    void setMpris(bool on);
    void setNewEpisodeCheck(bool on);
    // Clamped to the offered range.
    void setCheckIntervalMinutes(int minutes);

signals:
    void mprisChanged(bool on);
    void newEpisodeCheckChanged(bool on);
    void checkIntervalMinutesChanged(int minutes);

private:
    void save() const;

    QString m_filePath;
    bool m_mpris = true;
    bool m_newEpisodeCheck = true;
    int m_checkIntervalMinutes = kDefaultInterval;
};
