/*
 * Shows a MediaSession to the desktop over D-Bus: property reads ask the session at that moment,
 * method calls go on to it, and units, status words and track paths are translated on the way.
 * Changes take another path: the session's changed() starts a zero-length timer, and
 * announceChanges() then compares a fresh snapshot with m_lastAnnounced and sends the differences.
 * A landed seek does not wait for that timer. The application half runs two callbacks and never
 * touches the session.
 */
#include "platform/desktop/MprisAdaptors.h"

#include "core/AppIdentity.h"
#include "platform/desktop/MediaSession.h"

#include <QDBusMessage>

#include <cmath>

namespace {
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kTrackPath = QStringLiteral("/org/tavlora/episode/");
// The protocol's path for "no track".
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

constexpr double kMicroseconds = 1e6;

qlonglong toMicroseconds(double seconds)
{
    // Rounds to the nearest microsecond, so 2.5 s gives 2500000. The announced length and the
    // limit in SetPosition() both come through here, so a client that sends the whole length back
    // lands exactly on the limit and is accepted.
    return std::llround(seconds * kMicroseconds);
}

bool isPlain(char c)
{
    // The underscore is legal in an object path but must count as not plain, because trackId()
    // opens an escape with it: the id a_b becomes a_5fb, which no other id can produce.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
} // namespace

// ---- The application ----------------------------------------------------------------------

MprisRootAdaptor::MprisRootAdaptor(QObject* object, std::function<void()> raise, std::function<void()> quit)
    : QDBusAbstractAdaptor(object)
    , m_raise(std::move(raise))
    , m_quit(std::move(quit))
{
}

QString MprisRootAdaptor::identity()
{
    return appIdentity::kName;
}

QString MprisRootAdaptor::desktopEntry()
{
    // The installed tavlora.desktop, without its extension.
    return appIdentity::kDesktopEntry;
}

void MprisRootAdaptor::Raise()
{
    if (m_raise)
        m_raise();
}

void MprisRootAdaptor::Quit()
{
    if (m_quit)
        m_quit();
}

// ---- The player ---------------------------------------------------------------------------

MprisPlayerAdaptor::MprisPlayerAdaptor(
    QObject* object, MediaSession& media, const QDBusConnection& bus, const QString& path)
    : QDBusAbstractAdaptor(object)
    , m_media(media)
    , m_bus(bus)
    , m_path(path)
{
    // What holds at construction is taken as known, so the first announcement carries just what
    // changed since.
    m_lastAnnounced = announced();
    // The session changes in bursts (one play touches several properties): one announcement each.
    m_announceSoon.setSingleShot(true);
    m_announceSoon.setInterval(0);
    connect(&m_announceSoon, &QTimer::timeout, this, &MprisPlayerAdaptor::announceChanges);
    connect(&m_media, &MediaSession::changed, &m_announceSoon, qOverload<>(&QTimer::start));
    connect(&m_media, &MediaSession::seeked, this, [this](double seconds) {
        // A new position can come with a new length or status: those first.
        announceChanges();
        emit Seeked(toMicroseconds(seconds));
    });
}

QDBusObjectPath MprisPlayerAdaptor::trackId(const QString& episodeId)
{
    // An empty id would leave the path ending in a slash, which D-Bus does not allow.
    if (episodeId.isEmpty())
        return QDBusObjectPath(kNoTrack);
    QString path = kTrackPath;
    // Works on UTF-8 bytes: ep-7 gives ep_2d7 and é gives _c3_a9. The cast to uchar keeps bytes
    // above 0x7f from turning negative where char is signed.
    for (const char byte : episodeId.toUtf8()) {
        if (isPlain(byte))
            path += QLatin1Char(byte);
        else
            path += QStringLiteral("_%1").arg(uchar(byte), 2, 16, QLatin1Char('0'));
    }
    return QDBusObjectPath(path);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    switch (m_media.status()) {
    case MediaSession::Status::Playing:
        return QStringLiteral("Playing");
    case MediaSession::Status::Paused:
        return QStringLiteral("Paused");
    case MediaSession::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

double MprisPlayerAdaptor::rate() const
{
    return m_media.rate();
}

void MprisPlayerAdaptor::setRate(double rate)
{
    m_media.setRate(rate);
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    // The session keeps its track after the player closes, so active() decides here, not the
    // track.
    if (!m_media.active())
        return {};
    const MediaTrack track = m_media.track();
    QVariantMap map { { QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId(track.episodeId)) } };
    // Left out while there is no positive length; once one arrives, the map differs from the last
    // one and is announced again as a whole.
    if (const double length = m_media.duration(); length > 0)
        map.insert(QStringLiteral("mpris:length"), toMicroseconds(length));
    if (!track.episodeName.isEmpty())
        map.insert(QStringLiteral("xesam:title"), track.episodeName);
    if (!track.titleName.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.titleName);
    if (!track.picture.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), track.picture.toString(QUrl::FullyEncoded));
    return map;
}

double MprisPlayerAdaptor::volume() const
{
    return m_media.volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    m_media.setVolume(volume);
}

qlonglong MprisPlayerAdaptor::position() const
{
    return toMicroseconds(m_media.position());
}

double MprisPlayerAdaptor::minimumRate() const
{
    return m_media.minimumRate();
}

double MprisPlayerAdaptor::maximumRate() const
{
    return m_media.maximumRate();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_media.canGoNext();
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_media.active();
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_media.active();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_media.canSeek();
}

QVariantMap MprisPlayerAdaptor::announced() const
{
    // Position is missing because it moves all the time; clients hear of jumps through Seeked.
    // CanGoPrevious and CanControl are constants. Each key must match its Q_PROPERTY name, and a
    // new property that can change needs an entry here to be announced.
    return {
        { QStringLiteral("PlaybackStatus"), playbackStatus() },
        { QStringLiteral("Rate"), rate() },
        { QStringLiteral("Metadata"), metadata() },
        { QStringLiteral("Volume"), volume() },
        { QStringLiteral("MinimumRate"), minimumRate() },
        { QStringLiteral("MaximumRate"), maximumRate() },
        { QStringLiteral("CanGoNext"), canGoNext() },
        { QStringLiteral("CanPlay"), canPlay() },
        { QStringLiteral("CanPause"), canPause() },
        { QStringLiteral("CanSeek"), canSeek() },
    };
}

void MprisPlayerAdaptor::announceChanges()
{
    // A seek can come here with the timer still running; this pass covers that one too.
    m_announceSoon.stop();
    const QVariantMap now = announced();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_lastAnnounced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    m_lastAnnounced = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        m_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The last argument names properties to be fetched again; it is empty because the new values
    // themselves are sent.
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

void MprisPlayerAdaptor::Next()
{
    m_media.next();
}

void MprisPlayerAdaptor::Previous()
{
    // No previous episode is offered (CanGoPrevious is false).
}

void MprisPlayerAdaptor::Pause()
{
    m_media.pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_media.playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_media.stop();
}

void MprisPlayerAdaptor::Play()
{
    m_media.play();
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    // The offset is signed: -5000000 goes back 5 s. Its range is left to the session.
    m_media.seekBy(double(Offset) / kMicroseconds);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
{
    // A stale track id, or a place outside the stream, is ignored, as the protocol asks.
    if (!m_media.canSeek() || TrackId != trackId(m_media.track().episodeId) || Position < 0
        || Position > toMicroseconds(m_media.duration()))
        return;
    // Both ends count as inside: for a 90 s stream, 90000000 arrives here as 90.0, while 90000001
    // was ignored above.
    m_media.seekTo(double(Position) / kMicroseconds);
}

void MprisPlayerAdaptor::OpenUri(const QString& Uri)
{
    // No addresses are opened from outside (SupportedUriSchemes is empty).
    Q_UNUSED(Uri)
}
