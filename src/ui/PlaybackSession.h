#pragma once

#include "library/WatchStateStore.h"
#include "platform/MpvPlayer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// One episode played in the full-window player, remembered as it plays: where it was left off
// (saved every few seconds while playing, on pause, after a seek, when the player closes and
// when the application quits), whether to offer to go back there, and the title's speed and
// tracks, the player's volume and mute. The shell keeps it while the player is open; the view
// hands it the player once the player exists.
class PlaybackSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaybackSession)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that plays")

    Q_PROPERTY(MpvPlayer* player READ player NOTIFY playerChanged FINAL)
    // The question "continue from m:ss / from the start" is open over the paused first frame.
    Q_PROPERTY(bool resumeAsked READ resumeAsked NOTIFY resumeAskedChanged FINAL)
    Q_PROPERTY(QString resumeText READ resumeText NOTIFY resumeAskedChanged FINAL)
    Q_PROPERTY(QString restartText READ restartText CONSTANT FINAL)

public:
    // Where a play starts, from the saved position p of the saved (or, without one, the stream's)
    // duration d: at p when kMinResume <= p < kFinishedShare * d (asked first unless the opener
    // already chose to resume), otherwise at 0, the episode marked finished when p reached
    // kFinishedShare * d. Without a known duration nothing is resumed.
    enum class Start { FromZero, AskToResume, FinishedFromZero };
    [[nodiscard]] static Start startFor(double position, double duration);
    // Where the continue strip starts listing an episode is where a play resumes it.
    static constexpr double kMinResume = WatchStateStore::kUnfinishedFrom; // seconds
    static constexpr double kFinishedShare = 0.95;
    static constexpr int kSaveIntervalMs = 5000;
    static constexpr int kAnswerWaitMs = 5000; // the question's wait before resuming by itself

    // `episode` names what plays (ids, names, pictures, quality, children mode); its position
    // fields are ignored. Without `recordsEpisodes` (the user turned recording off) no episode
    // row is written, but the title's choices still are.
    PlaybackSession(WatchStateStore* store, EpisodeWatch episode, bool recordsEpisodes,
        std::function<QDateTime()> clock, QObject* parent = nullptr);
    ~PlaybackSession() override; // the last save

    // The opener chose to go back to the saved second (the continue-watching strip): no question.
    void setResumesWithoutAsking(bool on) { m_resumesWithoutAsking = on; }
    [[nodiscard]] bool resumesWithoutAsking() const { return m_resumesWithoutAsking; }
    [[nodiscard]] bool recordsEpisodes() const { return m_recordsEpisodes; }
    // The kill test and the benchmarks save more often than a user's player.
    void setSaveInterval(int milliseconds) { m_saveTimer.setInterval(milliseconds); }
    void setAnswerWait(int milliseconds) { m_answerTimer.setInterval(milliseconds); }

    [[nodiscard]] MpvPlayer* player() const { return m_player; }
    [[nodiscard]] bool resumeAsked() const { return m_resumeAsked; }
    [[nodiscard]] QString resumeText() const;
    [[nodiscard]] static QString restartText();
    [[nodiscard]] const EpisodeWatch& episode() const { return m_episode; }
    [[nodiscard]] double savedPosition() const { return m_episode.position; }

    // The view's player, once it exists; what is remembered is applied to it at once.
    Q_INVOKABLE void attach(MpvPlayer* player);
    // The question's two answers.
    Q_INVOKABLE void resume();
    Q_INVOKABLE void restart();
    // Writes where the episode is now (the timer, the pause, the seek, the closing call it).
    void save();

    // The track of `tracks` ({ value, lang, title }) to choose again for a remembered language
    // and title: the same language and title, else the first of the same language; none when
    // nothing was remembered or nothing matches (the file's own default stays).
    [[nodiscard]] static std::optional<int> matchingTrack(
        const QVariantList& tracks, const QString& lang, const QString& title);
    // A subtitle choice of "none" is remembered as this language.
    static const QString kNoTrack;

signals:
    void playerChanged();
    void resumeAskedChanged();
    // The episode played to its end (saved as finished first).
    void ended();

private:
    void onStarted();
    void settle(double from);
    void setResumeAsked(bool asked);
    void onPositionChanged();
    void onPausedChanged();
    void onSeekLanded();
    // The user played or sought while the question was open: that is the answer.
    void takeOver();
    void onEnded();
    void applyTracks();
    void rememberTrack(bool audio);
    void rememberSpeed();
    void rememberVolume();
    void writeEpisode();

    QPointer<WatchStateStore> m_store;
    EpisodeWatch m_episode; // as last saved (or found)
    bool m_hadRow = false;
    bool m_recordsEpisodes;
    std::function<QDateTime()> m_clock;
    bool m_resumesWithoutAsking = false;

    QPointer<MpvPlayer> m_player;
    Start m_start = Start::FromZero;
    // The start is settled (at 0, or the resume seek sent): from then on positions are saved.
    bool m_settled = false;
    bool m_resumeAsked = false;
    bool m_seekPending = false; // the resume seek is under way
    bool m_saveAtNextPosition = false;
    bool m_tracksApplied = false;
    bool m_applyingTracks = false;
    bool m_failed = false;
    double m_position = 0; // the player's last position once settled
    double m_duration = 0;
    QTimer m_saveTimer;
    QTimer m_answerTimer;
};
