/*
 * Presents one playback session over two possible sources: the cast receiver while a cast session
 * exists, otherwise the local player. `casting()` is asked afresh on each call, so queries and
 * controls switch source without any state being copied. Changes in either source are passed on as
 * `changed`, on which listeners read the values again, while jumps in position go out separately
 * as `seeked`. For a local seek that signal waits until the player reports its new position or a
 * short timer runs out.
 */
#include "platform/desktop/MediaSession.h"

#include "platform/DesktopCastSender.h"
#include "platform/MpvPlayer.h"

#include <algorithm>

namespace {
// How long a landed seek waits for the player's position; one that stays put is announced then.
constexpr int kLandingWaitMs = 250;
} // namespace

MediaSession::MediaSession(DesktopCastSender* cast, QObject* parent)
    : QObject(parent)
    , m_cast(cast)
{
    m_landing.setSingleShot(true);
    m_landing.setInterval(kLandingWaitMs);
    connect(&m_landing, &QTimer::timeout, this, &MediaSession::announceLanding);
    // Without a cast sender `casting()` stays false and the session serves the local player alone.
    if (!m_cast)
        return;
    connect(m_cast, &CastSender::sessionChanged, this, &MediaSession::changed);
    connect(m_cast, &DesktopCastSender::mediaStatusChanged, this, &MediaSession::changed);
    connect(m_cast, &DesktopCastSender::volumeChanged, this, &MediaSession::changed);
    // The receiver's jumps, from here or from its controls, are announced as asked.
    connect(m_cast, &DesktopCastSender::seekRequested, this, [this](double seconds) {
        if (casting())
            emit seeked(seconds);
    });
}

MediaSession::~MediaSession() = default;

void MediaSession::setTrack(const MediaTrack& track)
{
    if (m_track == track)
        return;
    m_track = track;
    emit changed();
}

MediaTrack MediaSession::track() const
{
    return m_track;
}

void MediaSession::setLocalPlayer(MpvPlayer* player)
{
    if (m_player == player)
        return;
    // The old player may live on, so its connections are cut one by one; otherwise its signals
    // would still be reported as this session's.
    for (const auto& connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
    m_player = player;
    watchPlayer();
    emit changed();
}

MpvPlayer* MediaSession::localPlayer() const
{
    return m_player;
}

void MediaSession::watchPlayer()
{
    if (!m_player)
        return;
    MpvPlayer* p = m_player;
    for (const auto signal : { &MpvPlayer::pausedChanged, &MpvPlayer::endedChanged, &MpvPlayer::durationChanged,
             &MpvPlayer::volumeChanged, &MpvPlayer::mutedChanged, &MpvPlayer::speedChanged,
             &MpvPlayer::errorTextChanged, &MpvPlayer::sourceChanged })
        m_playerConnections.append(connect(p, signal, this, &MediaSession::changed));
    // The player reports the landing before its new position.
    m_playerConnections.append(connect(p, &MpvPlayer::seekLanded, &m_landing, qOverload<>(&QTimer::start)));
    // Ordinary progress also arrives here; only the first position after a landing finds the timer
    // running and is announced.
    m_playerConnections.append(connect(p, &MpvPlayer::positionChanged, this, [this] {
        if (m_landing.isActive())
            announceLanding();
    }));
    m_playerConnections.append(connect(p, &QObject::destroyed, this, [this] {
        m_playerConnections.clear();
        emit changed();
    }));
}

void MediaSession::announceLanding()
{
    // Stopping the timer keeps one landing from being announced twice, by the position and by the
    // timeout.
    m_landing.stop();
    if (m_player && !casting())
        emit seeked(position());
}

void MediaSession::setNextAvailable(bool available)
{
    if (m_nextAvailable == available)
        return;
    m_nextAvailable = available;
    emit changed();
}

bool MediaSession::casting() const
{
    return m_cast && m_cast->hasSession();
}

bool MediaSession::active() const
{
    return casting() || m_player;
}

MediaSession::Status MediaSession::status() const
{
    if (casting()) {
        if (m_cast->paused())
            return Status::Paused;
        // Buffering counts as playing, so a short stall on the receiver does not look like a stop.
        if (m_cast->buffering() || m_cast->playerState() == QLatin1String("PLAYING"))
            return Status::Playing;
        return Status::Stopped;
    }
    // An ended or failed stream is stopped whatever its pause flag says.
    if (!m_player || m_player->ended() || !m_player->errorText().isEmpty())
        return Status::Stopped;
    return m_player->paused() ? Status::Paused : Status::Playing;
}

bool MediaSession::playsVideoLocally() const
{
    return !casting() && m_player && status() == Status::Playing;
}

double MediaSession::position() const
{
    if (casting())
        return m_cast->position();
    return m_player ? m_player->position() : 0;
}

double MediaSession::duration() const
{
    if (casting())
        return m_cast->duration();
    return m_player ? m_player->duration() : 0;
}

double MediaSession::volume() const
{
    // Muting is reported as volume 0, for the receiver and the local player alike.
    if (casting())
        return m_cast->muted() ? 0 : m_cast->volume();
    if (!m_player)
        return 1;
    return m_player->muted() ? 0 : m_player->volume() / 100;
}

double MediaSession::rate() const
{
    return !casting() && m_player ? m_player->speed() : 1;
}

double MediaSession::minimumRate() const
{
    return casting() ? 1 : MpvPlayer::kMinimumSpeed; // a receiver plays at 1
}

double MediaSession::maximumRate() const
{
    return casting() ? 1 : MpvPlayer::kMaximumSpeed;
}

void MediaSession::play()
{
    if (status() == Status::Playing)
        return;
    // The receiver offers a toggle, not a plain play, so it is used only from the paused state.
    if (casting()) {
        // The receiver's own toggle plays what it holds; a stopped receiver has nothing to play.
        if (status() == Status::Paused)
            m_cast->togglePause();
        return;
    }
    if (!m_player || !m_player->errorText().isEmpty())
        return;
    // At the end, playing again starts from the beginning.
    if (m_player->ended())
        m_player->seek(0);
    m_player->setPaused(false);
}

void MediaSession::pause()
{
    // Past this check a toggle can only pause, and without casting a local player must exist,
    // since `status` gives Playing only with one.
    if (status() != Status::Playing)
        return;
    if (casting())
        m_cast->togglePause();
    else
        m_player->setPaused(true);
}

void MediaSession::playPause()
{
    if (status() == Status::Playing)
        pause();
    else
        play();
}

void MediaSession::stop()
{
    // The receiver is stopped directly, but a local player is left untouched here: the listener of
    // `closeRequested` has to act.
    if (casting())
        m_cast->stopMedia();
    else if (m_player)
        emit closeRequested();
}

void MediaSession::next()
{
    if (m_nextAvailable)
        emit nextRequested();
}

void MediaSession::seekTo(double seconds)
{
    if (!canSeek())
        return;
    const double length = duration();
    // With a length of 300 s, a step of 10 from 295 asks for 305: that goes to the next track if
    // there is one, otherwise to 300. A step of -10 from 4 lands on 0.
    if (seconds >= length && m_nextAvailable) {
        next();
        return;
    }
    const double to = std::clamp(seconds, 0.0, length);
    // `seeked` is not emitted here; it follows from the receiver's `seekRequested` or the player's
    // landing.
    if (casting()) {
        m_cast->seek(to);
    } else {
        m_player->seek(to);
    }
}

void MediaSession::seekBy(double seconds)
{
    seekTo(position() + seconds);
}

void MediaSession::setVolume(double level)
{
    level = std::clamp(level, 0.0, 1.0);
    if (casting()) {
        m_cast->setVolume(level);
        // Raising the volume also unmutes, or `volume()` would go on reporting 0. A level of 0
        // leaves the mute flag as it is.
        if (level > 0 && m_cast->muted())
            m_cast->setMuted(false);
    } else if (m_player) {
        // The player counts in percent: a level of 0.4 is set as 40.
        m_player->setVolume(level * 100);
        if (level > 0 && m_player->muted())
            m_player->setMuted(false);
    }
}

void MediaSession::setRate(double rate)
{
    // A rate of zero or less is taken as a request to pause and leaves the speed unchanged.
    if (rate <= 0) {
        pause();
        return;
    }
    // While casting the rate is ignored, in line with the fixed limits of 1.
    if (!casting() && m_player)
        m_player->setSpeed(rate); // it clamps to its limits
}
