#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class DesktopCastSender;
class MpvPlayer;

// The episode being played, as the desktop names it.
struct MediaTrack {
    QString episodeId;
    QString episodeName;
    QString titleName;
    QUrl picture;

    friend bool operator==(const MediaTrack&, const MediaTrack&) = default;
};

// What plays now, seen from outside the window: the full-window player, or the receiver while a
// cast session is open, as one player the desktop can read and drive (its media keys and media
// widget, its screen saver). It only borrows the player and the sender and never makes a player,
// so it loads no video engine of its own.
class MediaSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MediaSession)

public:
    enum class Status { Stopped, Playing, Paused };

    // `cast` may be null (no casting).
    explicit MediaSession(DesktopCastSender* cast, QObject* parent = nullptr);
    ~MediaSession() override;

    // The episode the next play is of (told by the screen that plays it); kept until the next.
    void setTrack(const MediaTrack& track);
    [[nodiscard]] MediaTrack track() const;
    // The full-window player while it is open; null once it is closed (a destroyed player is let
    // go on its own).
    void setLocalPlayer(MpvPlayer* player);
    [[nodiscard]] MpvPlayer* localPlayer() const;
    // Whether a next episode can be played now; nextRequested() asks for it.
    void setNextAvailable(bool available);

    // A cast session is open: the receiver is the one driven.
    [[nodiscard]] bool casting() const;
    // There is something to drive (a player open, or a cast session).
    [[nodiscard]] bool active() const;
    [[nodiscard]] Status status() const;
    // A video plays in the window itself: not paused, not ended or failed, not casting.
    [[nodiscard]] bool playsVideoLocally() const;
    // Seconds.
    [[nodiscard]] double position() const;
    [[nodiscard]] double duration() const;
    // 0..1; 0 while muted.
    [[nodiscard]] double volume() const;
    [[nodiscard]] double rate() const;
    [[nodiscard]] double minimumRate() const;
    [[nodiscard]] double maximumRate() const;
    [[nodiscard]] bool canSeek() const { return active() && duration() > 0; }
    [[nodiscard]] bool canGoNext() const { return m_nextAvailable; }

    void play();
    void pause();
    void playPause();
    // The receiver stops its media; the local player is left (closeRequested()).
    void stop();
    void next();
    // To `seconds` from the start (within the stream), or by `seconds` from where it is; past the
    // end goes to the next episode when there is one.
    void seekTo(double seconds);
    void seekBy(double seconds);
    void setVolume(double level);
    // A rate of 0 pauses.
    void setRate(double rate);

signals:
    // Anything but the position's steady advance changed.
    void changed();
    // The position jumped (a seek landed), to `seconds`.
    void seeked(double seconds);
    // Play the next episode now.
    void nextRequested();
    // Stop was asked of the local player: the window leaves it.
    void closeRequested();

private:
    void watchPlayer();
    void announceLanding();

    DesktopCastSender* m_cast;
    QPointer<MpvPlayer> m_player;
    QList<QMetaObject::Connection> m_playerConnections;
    // A landed seek waits for the player's new position before it is announced.
    QTimer m_landing;
    MediaTrack m_track;
    bool m_nextAvailable = false;
};
