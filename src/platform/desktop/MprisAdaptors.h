#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class MediaSession;

// The media player's two interfaces of the desktop's media-player protocol, on one object of the
// session bus: the application (identity, raise, quit) and the player over a MediaSession
// (status, metadata, position, volume, rate, the transport). Property names, method names and
// argument types are the protocol's own.

class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MprisRootAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit FINAL)
    Q_PROPERTY(bool CanRaise READ canRaise FINAL)
    Q_PROPERTY(bool HasTrackList READ hasTrackList FINAL)
    Q_PROPERTY(QString Identity READ identity FINAL)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry FINAL)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes FINAL)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes FINAL)

public:
    // Raise and Quit run `raise` and `quit`.
    MprisRootAdaptor(QObject* object, std::function<void()> raise, std::function<void()> quit);

    [[nodiscard]] static bool canQuit() { return true; }
    [[nodiscard]] static bool canRaise() { return true; }
    [[nodiscard]] static bool hasTrackList() { return false; }
    [[nodiscard]] static QString identity();
    [[nodiscard]] static QString desktopEntry();
    // Nothing is opened by address from outside.
    [[nodiscard]] static QStringList supportedUriSchemes() { return {}; }
    [[nodiscard]] static QStringList supportedMimeTypes() { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Not signals: an adaptor's signals are the interface's own.
    std::function<void()> m_raise;
    std::function<void()> m_quit;
};

class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MprisPlayerAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus FINAL)
    Q_PROPERTY(double Rate READ rate WRITE setRate FINAL)
    Q_PROPERTY(QVariantMap Metadata READ metadata FINAL)
    Q_PROPERTY(double Volume READ volume WRITE setVolume FINAL)
    Q_PROPERTY(qlonglong Position READ position FINAL)
    Q_PROPERTY(double MinimumRate READ minimumRate FINAL)
    Q_PROPERTY(double MaximumRate READ maximumRate FINAL)
    Q_PROPERTY(bool CanGoNext READ canGoNext FINAL)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious FINAL)
    Q_PROPERTY(bool CanPlay READ canPlay FINAL)
    Q_PROPERTY(bool CanPause READ canPause FINAL)
    Q_PROPERTY(bool CanSeek READ canSeek FINAL)
    Q_PROPERTY(bool CanControl READ canControl FINAL)

public:
    // Announces its changes on `bus` for the object at `path`.
    MprisPlayerAdaptor(QObject* object, MediaSession& media, const QDBusConnection& bus, const QString& path);

    // The track id of an episode: a fixed path with the id's every byte outside [A-Za-z0-9]
    // written as "_" and two hex digits; the protocol's "no track" for an empty id.
    [[nodiscard]] static QDBusObjectPath trackId(const QString& episodeId);

    [[nodiscard]] QString playbackStatus() const;
    [[nodiscard]] double rate() const;
    void setRate(double rate);
    [[nodiscard]] QVariantMap metadata() const;
    [[nodiscard]] double volume() const;
    void setVolume(double volume);
    // Microseconds, as every time of the protocol.
    [[nodiscard]] qlonglong position() const;
    [[nodiscard]] double minimumRate() const;
    [[nodiscard]] double maximumRate() const;
    [[nodiscard]] bool canGoNext() const;
    [[nodiscard]] static bool canGoPrevious() { return false; }
    [[nodiscard]] bool canPlay() const;
    [[nodiscard]] bool canPause() const;
    [[nodiscard]] bool canSeek() const;
    [[nodiscard]] static bool canControl() { return true; }

    // Sends the changes since the last announcement now (also done on its own, soon after any).
    void announceChanges();

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri);

signals:
    void Seeked(qlonglong Position);

private:
    // The properties whose changes are announced (all but the position).
    [[nodiscard]] QVariantMap announced() const;

    MediaSession& m_media;
    QDBusConnection m_bus;
    QString m_path;
    QVariantMap m_lastAnnounced;
    QTimer m_announceSoon;
};
