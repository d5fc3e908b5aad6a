#pragma once

#include "platform/MpvHandle.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <atomic>

struct MpvLibrary;

// One playback engine (libmpv) as a QObject: the state QML shows as properties, the user's
// actions as invokable functions. The engine reports on its own threads; its reports are
// drained here, on the object's thread, through a queued call.
//
// With Output::Surface the video goes to a VideoSurface (the render API) and the sound to the
// system; Output::Headless decodes everything and shows and plays nothing, at real speed, for
// machines without a display or a sound device.
class MpvPlayer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MpvPlayer)
    QML_ELEMENT
    QML_UNCREATABLE("Made by its VideoSurface")

    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged FINAL)
    Q_PROPERTY(double position READ position NOTIFY positionChanged FINAL) // seconds
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged FINAL) // seconds; 0 while unknown
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged FINAL)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged FINAL) // 0..100
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged FINAL)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged FINAL)
    // Opening, waiting for the network, or seeking: the player shows its spinner.
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged FINAL)
    Q_PROPERTY(bool ended READ ended NOTIFY endedChanged FINAL)
    // The stream's tracks of each kind: { value (the track id), label, lang, title }; the selected one's id, 0
    // for none.
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY tracksChanged FINAL)
    Q_PROPERTY(int audioTrack READ audioTrack WRITE setAudioTrack NOTIFY audioTrackChanged FINAL)
    Q_PROPERTY(int subtitleTrack READ subtitleTrack WRITE setSubtitleTrack NOTIFY subtitleTrackChanged FINAL)
    // The stream's chapters, in order: { title, start (seconds) }.
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY chaptersChanged FINAL)
    // Why the stream could not be played (for the log and the tests); empty while all is well.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)

public:
    enum class Output { Surface, Headless };

    explicit MpvPlayer(Output output, QObject* parent = nullptr);
    ~MpvPlayer() override;

    // Seconds the engine waits on a silent network stream before it gives up (the configured
    // request time-out), for the players made from then on; set once at start.
    static void setNetworkTimeout(int seconds);

    // The engine, for the renderer; null when it could not be made.
    [[nodiscard]] MpvHandle handle() const { return m_handle; }

    [[nodiscard]] QUrl source() const { return m_source; }
    [[nodiscard]] double position() const { return m_position; }
    [[nodiscard]] double duration() const { return m_duration; }
    [[nodiscard]] bool paused() const { return m_paused; }
    void setPaused(bool paused);
    [[nodiscard]] double volume() const { return m_volume; }
    void setVolume(double volume);
    [[nodiscard]] bool muted() const { return m_muted; }
    void setMuted(bool muted);
    [[nodiscard]] double speed() const { return m_speed; }
    // Clamped to kMinimumSpeed..kMaximumSpeed.
    void setSpeed(double speed);
    static constexpr double kMinimumSpeed = 0.25;
    static constexpr double kMaximumSpeed = 4.0;
    [[nodiscard]] bool buffering() const { return m_opening || m_waitingForCache || m_seeking; }
    [[nodiscard]] bool ended() const { return m_ended; }
    [[nodiscard]] QVariantList audioTracks() const { return m_audioTracks; }
    [[nodiscard]] QVariantList subtitleTracks() const { return m_subtitleTracks; }
    [[nodiscard]] int audioTrack() const { return m_audioTrack; }
    void setAudioTrack(int id);
    [[nodiscard]] int subtitleTrack() const { return m_subtitleTrack; }
    void setSubtitleTrack(int id);
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] QVariantList chapters() const { return m_chapters; }

    // Opens `url` (a file or a network stream) and plays it, replacing what played before.
    Q_INVOKABLE void load(const QUrl& url);
    Q_INVOKABLE void togglePause() { setPaused(!m_paused); }
    // To `seconds` from the start, or by `seconds` from where it is.
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void seekBy(double seconds);
    // Stops at once and lets the stream go (the engine itself goes with the object).
    Q_INVOKABLE void stop();

signals:
    void sourceChanged();
    void positionChanged();
    void durationChanged();
    void pausedChanged();
    void volumeChanged();
    void mutedChanged();
    void speedChanged();
    void bufferingChanged();
    void endedChanged();
    void tracksChanged();
    void audioTrackChanged();
    void subtitleTrackChanged();
    // The stream is open and its first frame (or sound) is under way.
    void started();
    // After a seek the stream plays again from its new place.
    void seekLanded();
    // The stream could not be opened or broke off; `errorText` says why.
    void failed();
    void errorTextChanged();
    void chaptersChanged();

private:
    void scheduleDrain();
    void drainEvents();
    void onEvent(const mpv_event& event);
    void propertyChanged(uint64_t which, const mpv_event_property& property);
    void readTracks(const mpv_node& list);
    void readChapters(const mpv_node& list);
    void fail(const QString& text);
    template <typename T, typename Signal>
    void update(T& field, T value, Signal signal);
    void setBusy(bool& flag, bool value);
    void command(std::initializer_list<const char*> args);
    void setProperty(const char* name, double value);
    void setFlag(const char* name, bool value);

    // The engine's functions; null, as is the engine, when its library could not be loaded.
    const MpvLibrary* m_mpv;
    MpvHandle m_handle;
    std::atomic<bool> m_drainQueued { false };
    QUrl m_source;
    double m_position = 0;
    double m_duration = 0;
    bool m_paused = false;
    double m_volume = 100;
    bool m_muted = false;
    double m_speed = 1;
    bool m_opening = false;
    bool m_waitingForCache = false;
    bool m_seeking = false;
    bool m_ended = false;
    QVariantList m_audioTracks;
    QVariantList m_subtitleTracks;
    int m_audioTrack = 0;
    int m_subtitleTrack = 0;
    QString m_errorText;
    QVariantList m_chapters;
};
