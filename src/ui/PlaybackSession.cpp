/*
 * Keeps an episode's place and its title's tracks and speed in step between the player and the
 * store. The constructor loads the saved row, `attach` chooses a start from it and connects the
 * player, and `onStarted` carries that start out, directly or through the resume question.
 * `m_settled` governs the rest: until `settle` has run, position reports are ignored, the user's
 * settings are not remembered and `save` does nothing. From then on the timer, pauses, landed
 * seeks, the end, quitting and destruction all lead to `save`.
 */
#include "ui/PlaybackSession.h"

#include "platform/MpvPlayer.h"
#include "ui/PlayTime.h"

#include <QCoreApplication>


// Stored as the language when tracks are switched off, to tell that choice from an empty language
// and title, which mean nothing is remembered.
const QString PlaybackSession::kNoTrack = QStringLiteral("no");

PlaybackSession::PlaybackSession(WatchStateStore* store, EpisodeWatch episode, bool recordsEpisodes,
    std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_episode(std::move(episode))
    , m_recordsEpisodes(recordsEpisodes)
    , m_clock(std::move(clock))
{
    // A place carried in by the caller is dropped: only the store's row decides where to start.
    m_episode.position = 0;
    m_episode.duration = 0;
    m_episode.finished = false;
    if (m_store) {
        if (const std::optional<EpisodeWatch> saved = m_store->episode(m_episode.episodeId)) {
            // Keeps `attach` from writing a first row when one exists.
            m_hadRow = true;
            m_episode.position = saved->position;
            m_episode.duration = saved->duration;
            m_episode.finished = saved->finished;
        }
    }
    m_saveTimer.setInterval(kSaveIntervalMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &PlaybackSession::save);
    // An unanswered question counts as a yes: when the wait runs out, the episode resumes.
    m_answerTimer.setInterval(kAnswerWaitMs);
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, &PlaybackSession::resume);
    // Quitting with the player open: the episode is saved where it is.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PlaybackSession::save);
}

PlaybackSession::~PlaybackSession()
{
    // Closing while the question is open leaves the saved place as it was, since nothing is
    // settled yet.
    save();
}

PlaybackSession::Start PlaybackSession::startFor(double position, double duration)
{
    // Written as a negation so that a NaN duration also starts from zero.
    if (!(duration > 0) || position < kMinResume)
        return Start::FromZero;
    // The same `>=` as in `save`, so a place saved as finished is not offered for resuming.
    if (position >= kFinishedShare * duration)
        return Start::FinishedFromZero;
    return Start::AskToResume;
}

QString PlaybackSession::resumeText() const
{
    return QStringLiteral("متابعة من ") + PlayTime::text(m_episode.position);
}

QString PlaybackSession::restartText()
{
    return QStringLiteral("من البداية");
}

// No value means leave the player's own choice; 0 means switch the track off. An exact match wins
// wherever it stands, else the first track in the language. With track 1 "ja"/"Full" and track 2
// "ja"/"Signs", a remembered "ja"/"Signs" gives 2 and "ja"/"Other" gives 1.
std::optional<int> PlaybackSession::matchingTrack(
    const QVariantList& tracks, const QString& lang, const QString& title)
{
    if (lang.isEmpty() && title.isEmpty())
        return std::nullopt;
    if (lang == kNoTrack)
        return 0;
    std::optional<int> sameLanguage;
    for (const QVariant& entry : tracks) {
        const QVariantMap track = entry.toMap();
        const int id = track.value(QStringLiteral("value")).toInt();
        if (track.value(QStringLiteral("lang")).toString() != lang)
            continue;
        if (track.value(QStringLiteral("title")).toString() == title)
            return id;
        if (!sameLanguage)
            sameLanguage = id;
    }
    return sameLanguage;
}

// ---- The player ---------------------------------------------------------------------------------

void PlaybackSession::attach(MpvPlayer* player)
{
    if (!player || m_player)
        return;
    m_player = player;
    emit playerChanged();
    // Set before the signals are connected and the start is settled, so the stored values don't
    // come back as choices of the user.
    if (m_store) {
        player->setVolume(m_store->volume());
        player->setMuted(m_store->muted());
        player->setSpeed(m_store->title(m_episode.titleId).speed);
    }
    m_start = startFor(m_episode.position, m_episode.duration);
    connect(player, &MpvPlayer::started, this, &PlaybackSession::onStarted);
    connect(player, &MpvPlayer::positionChanged, this, &PlaybackSession::onPositionChanged);
    connect(player, &MpvPlayer::durationChanged, this, [this] {
        // A length of 0 doesn't replace one already known, which later saves still need.
        if (m_player && m_player->duration() > 0)
            m_duration = m_player->duration();
    });
    connect(player, &MpvPlayer::pausedChanged, this, &PlaybackSession::onPausedChanged);
    connect(player, &MpvPlayer::seekLanded, this, &PlaybackSession::onSeekLanded);
    connect(player, &MpvPlayer::endedChanged, this, [this] {
        if (m_player && m_player->ended())
            onEnded();
    });
    // From here on `save` refuses, so the last recorded place stands. The answer timer must stop
    // too, or it would resume a failed player.
    connect(player, &MpvPlayer::failed, this, [this] {
        m_failed = true;
        m_saveTimer.stop();
        setResumeAsked(false);
        m_answerTimer.stop();
    });
    connect(player, &MpvPlayer::tracksChanged, this, &PlaybackSession::applyTracks);
    connect(player, &MpvPlayer::audioTrackChanged, this, [this] { rememberTrack(true); });
    connect(player, &MpvPlayer::subtitleTrackChanged, this, [this] { rememberTrack(false); });
    connect(player, &MpvPlayer::speedChanged, this, &PlaybackSession::rememberSpeed);
    connect(player, &MpvPlayer::volumeChanged, this, &PlaybackSession::rememberVolume);
    connect(player, &MpvPlayer::mutedChanged, this, &PlaybackSession::rememberVolume);
    // However briefly it plays, the episode has its row from now on.
    if (!m_hadRow)
        writeEpisode();
}

void PlaybackSession::onStarted()
{
    if (!m_player)
        return;
    if (m_player->duration() > 0)
        m_duration = m_player->duration();
    // The tracks may not be listed yet; then this does nothing and `tracksChanged` tries again.
    applyTracks();
    switch (m_start) {
    case Start::FromZero:
        settle(0);
        break;
    case Start::FinishedFromZero:
        // The last watch reached its end: recorded as finished, and this one starts afresh.
        m_episode.finished = true;
        // Written directly, because `save` refuses before the start is settled.
        writeEpisode();
        // Cleared in memory only: the row stays finished until the next `save` judges the new
        // place.
        m_episode.finished = false;
        settle(0);
        break;
    case Start::AskToResume:
        if (m_resumesWithoutAsking) {
            resume();
        } else {
            // Held still while the question is open; unpausing counts as an answer in
            // `onPausedChanged`.
            m_player->setPaused(true);
            setResumeAsked(true);
            m_answerTimer.start();
        }
        break;
    }
}

void PlaybackSession::resume()
{
    if (m_settled || !m_player)
        return;
    m_answerTimer.stop();
    // Closed before the player is unpaused, or `onPausedChanged` would take that for the user
    // pressing play and settle at the player's current place.
    setResumeAsked(false);
    m_player->seek(m_episode.position);
    m_player->setPaused(false);
    settle(m_episode.position);
    // Until `onSeekLanded` clears this, `m_position` keeps the resume place, and a save in between
    // records it.
    m_seekPending = true;
}

void PlaybackSession::restart()
{
    if (m_settled || !m_player)
        return;
    m_answerTimer.stop();
    setResumeAsked(false);
    // No seek: the player was held at its start, and a seek by the user would have closed the
    // question already.
    m_player->setPaused(false);
    settle(0);
}

void PlaybackSession::settle(double from)
{
    m_settled = true;
    m_position = from;
    // If the player is still paused, `onPausedChanged` starts the timer later.
    if (m_player && !m_player->paused())
        m_saveTimer.start();
}

void PlaybackSession::setResumeAsked(bool asked)
{
    if (asked == m_resumeAsked)
        return;
    m_resumeAsked = asked;
    emit resumeAskedChanged();
}

void PlaybackSession::onPositionChanged()
{
    // Before the start is settled the player still shows 0, and while a resume seek runs it may
    // show the old place: neither is where the user is.
    if (!m_settled || m_seekPending || !m_player || m_player->ended())
        return;
    m_position = m_player->position();
    if (std::exchange(m_saveAtNextPosition, false))
        save();
}

// Gives up the saved place and settles where the player is. Both callers have checked `m_player`.
void PlaybackSession::takeOver()
{
    m_answerTimer.stop();
    setResumeAsked(false);
    settle(m_player->position());
}

void PlaybackSession::onSeekLanded()
{
    if (!m_player)
        return;
    // A seek of the user's own while the question is open answers it.
    if (m_resumeAsked)
        takeOver();
    m_seekPending = false;
    // A 0 is not taken over yet: after a resume at 300 s, `m_position` stays 300 until the next
    // position report.
    if (m_player->position() > 0)
        m_position = m_player->position();
    save();
    // The engine may tell the new place just after it says the seek landed.
    m_saveAtNextPosition = true;
}

void PlaybackSession::onPausedChanged()
{
    if (!m_player)
        return;
    // Play pressed while the question is open: the user goes on from where the player is.
    if (m_resumeAsked && !m_player->paused())
        takeOver();
    if (!m_settled)
        return;
    // The timer runs only during playback; the pause itself saves the place reached.
    if (m_player->paused()) {
        m_saveTimer.stop();
        save();
    } else {
        m_saveTimer.start();
    }
}

void PlaybackSession::onEnded()
{
    // Without this, `save` below would refuse. It may start the timer, so the stop has to follow.
    if (!m_settled)
        settle(m_duration);
    m_saveTimer.stop();
    // The last reported position may fall short of the length, so the end is recorded as the full
    // length.
    if (m_duration > 0)
        m_position = m_duration;
    save();
    emit ended();
}

// ---- Saving -------------------------------------------------------------------------------------

void PlaybackSession::save()
{
    if (!m_settled || m_failed)
        return;
    // A stream without a known length (a live one) has no place to come back to.
    if (!(m_duration > 0))
        return;
    m_episode.position = m_position;
    m_episode.duration = m_duration;
    // Judged afresh at each save, so going back from the end makes the episode unfinished again.
    m_episode.finished = m_position >= kFinishedShare * m_duration;
    writeEpisode();
}

void PlaybackSession::writeEpisode()
{
    // Without `m_recordsEpisodes` no row is written, but tracks, speed and volume are still
    // remembered.
    if (!m_store || !m_recordsEpisodes)
        return;
    m_episode.lastPlayed = m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
    m_store->saveEpisode(m_episode);
    m_hadRow = true;
}

// ---- What the title remembers ---------------------------------------------------------------------

void PlaybackSession::applyTracks()
{
    if (m_tracksApplied || !m_player || !m_store)
        return;
    // An empty list doesn't use up the one attempt.
    if (m_player->audioTracks().isEmpty() && m_player->subtitleTracks().isEmpty())
        return;
    m_tracksApplied = true;
    const TitleMemory memory = m_store->title(m_episode.titleId);
    // The setters may signal a change at once; this keeps `rememberTrack` from storing it as the
    // user's.
    m_applyingTracks = true;
    if (const auto audio = matchingTrack(m_player->audioTracks(), memory.audioLang, memory.audioTitle))
        m_player->setAudioTrack(*audio);
    if (const auto sub = matchingTrack(m_player->subtitleTracks(), memory.subLang, memory.subTitle))
        m_player->setSubtitleTrack(*sub);
    m_applyingTracks = false;
}

void PlaybackSession::rememberTrack(bool audio)
{
    // Only a choice made once the remembered one was applied is the user's.
    if (!m_store || !m_player || !m_tracksApplied || m_applyingTracks || !m_settled)
        return;
    const int id = audio ? m_player->audioTrack() : m_player->subtitleTrack();
    // An id other than 0 that isn't listed leaves both texts empty, which `matchingTrack` reads as
    // nothing remembered.
    QString lang = id == 0 ? kNoTrack : QString();
    QString title;
    for (const QVariant& entry : audio ? m_player->audioTracks() : m_player->subtitleTracks()) {
        const QVariantMap track = entry.toMap();
        if (track.value(QStringLiteral("value")).toInt() == id) {
            lang = track.value(QStringLiteral("lang")).toString();
            title = track.value(QStringLiteral("title")).toString();
        }
    }
    // Read afresh and saved whole, so the speed and the other kind of track keep their stored
    // values.
    TitleMemory memory = m_store->title(m_episode.titleId);
    (audio ? memory.audioLang : memory.subLang) = lang;
    (audio ? memory.audioTitle : memory.subTitle) = title;
    m_store->saveTitle(memory);
}

void PlaybackSession::rememberSpeed()
{
    if (!m_store || !m_player || !m_settled)
        return;
    TitleMemory memory = m_store->title(m_episode.titleId);
    memory.speed = m_player->speed();
    m_store->saveTitle(memory);
}

void PlaybackSession::rememberVolume()
{
    if (!m_store || !m_player || !m_settled)
        return;
    // Stored without a title, so volume and mute carry over to every title.
    m_store->setVolume(m_player->volume());
    m_store->setMuted(m_player->muted());
}
