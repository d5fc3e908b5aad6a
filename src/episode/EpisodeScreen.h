#pragma once

#include "ui/Screen.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CommentThread;
class PlaybackSession;
struct CastMediaInformation;

// The episode screen ("EPDetails"): one episode of one title, with its picture over a blurred
// copy of itself, the title's name, the play and download controls and the comment section.
// Playing or downloading first asks the content server for the episode's sealed video source;
// the video then plays in the full-window player or on an open cast session, or goes to the
// companion download app. Either way the episode is recorded as seen.
class EpisodeScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EpisodeScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")
    Q_MOC_INCLUDE("comments/CommentThread.h")

    // Inputs, set by the opener.
    Q_PROPERTY(QString epID READ epID MEMBER m_epID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString animeID READ animeID MEMBER m_animeID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString animeName READ animeName MEMBER m_animeName NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString epName READ epName WRITE setEpName NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString epImage READ epImage MEMBER m_epImage NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString epImage300 READ epImage300 MEMBER m_epImage300 NOTIFY inputsChanged FINAL)
    // 1: the comment bar is offered (only from the title's episode list).
    Q_PROPERTY(
        int enableWriteComment READ enableWriteComment MEMBER m_enableWriteComment NOTIFY inputsChanged FINAL)
    // The title's episode records in the server's order, when the opener has them (the title's
    // list); without them, playing asks the server for them in the background. The next
    // episode is the record after this one.
    Q_PROPERTY(QJsonArray titleEpisodes READ titleEpisodes MEMBER m_titleEpisodes NOTIFY inputsChanged FINAL)
    // The title's poster, kept with the episode's watch state for the continue-watching strip.
    Q_PROPERTY(QString animeImage READ animeImage MEMBER m_animeImage NOTIFY inputsChanged FINAL)
    // Non-zero: the episode plays in this quality (1 high, 2 standard) as soon as the screen first
    // appears, from where it was left off, as if play had been pressed (unless play is hidden).
    Q_PROPERTY(int playQuality READ playQuality MEMBER m_playQuality NOTIFY inputsChanged FINAL)

    // What the view lays out.
    Q_PROPERTY(bool playControlsShown READ playControlsShown NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool downloadControlsShown READ downloadControlsShown NOTIFY settingsChanged FINAL)
    // The sharp picture shows the placeholder; the backdrop still blurs the real picture.
    Q_PROPERTY(bool hidesImage READ hidesImage NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString playTitle READ playTitle CONSTANT FINAL)
    Q_PROPERTY(QString downloadTitle READ downloadTitle CONSTANT FINAL)
    // The comment section: the prompt row until comments are on, then the episode's thread (its
    // comments, or the row that shows its `status`) and, when writing is offered, its bar.
    Q_PROPERTY(bool enableComments READ enableComments NOTIFY commentsChanged FINAL)
    Q_PROPERTY(CommentThread* thread READ thread CONSTANT FINAL)
    Q_PROPERTY(QString commentsPrompt READ commentsPrompt CONSTANT FINAL)
    // A cast session is open: the cast button shows it.
    Q_PROPERTY(bool castSessionOpen READ castSessionOpen NOTIFY castSessionChanged FINAL)
    // The video URL of the last successful resolution; empty while one runs and after a failure.
    Q_PROPERTY(QString currentVideoURL READ currentVideoURL NOTIFY currentVideoURLChanged FINAL)

public:
    explicit EpisodeScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~EpisodeScreen() override;

    [[nodiscard]] QUrl viewUrl() const override
    {
        return viewAt(QStringLiteral("episode/Episode.qml"));
    }

    [[nodiscard]] QString epID() const { return m_epID; }
    [[nodiscard]] QString animeID() const { return m_animeID; }
    [[nodiscard]] QString animeName() const { return m_animeName; }
    [[nodiscard]] QString epName() const { return m_epName; }
    void setEpName(const QString& value);
    [[nodiscard]] QString epImage() const { return m_epImage; }
    [[nodiscard]] QString epImage300() const { return m_epImage300; }
    [[nodiscard]] int enableWriteComment() const { return m_enableWriteComment; }
    [[nodiscard]] QJsonArray titleEpisodes() const { return m_titleEpisodes; }
    [[nodiscard]] QString animeImage() const { return m_animeImage; }
    [[nodiscard]] int playQuality() const { return m_playQuality; }
    // The quality of the last play (1 high, 2 standard); 0 before the first.
    [[nodiscard]] int lastQuality() const { return m_lastQuality; }

    [[nodiscard]] bool playControlsShown() const { return m_playControlsShown; }
    [[nodiscard]] bool downloadControlsShown() const { return m_downloadControlsShown; }
    [[nodiscard]] bool hidesImage() const { return m_hidesImage; }
    [[nodiscard]] static QString playTitle();
    [[nodiscard]] static QString downloadTitle();
    [[nodiscard]] bool enableComments() const { return m_enableComments; }
    [[nodiscard]] CommentThread* thread() const { return m_thread; }
    [[nodiscard]] static QString commentsPrompt();
    [[nodiscard]] QString currentVideoURL() const { return m_currentVideoURL; }
    [[nodiscard]] bool castSessionOpen() const;

    // What a resolution is for, and the two qualities.
    enum class Purpose { Play = 1, Download = 2 };

    Q_INVOKABLE void playHD();
    Q_INVOKABLE void playSD();
    Q_INVOKABLE void downloadHD();
    Q_INVOKABLE void downloadSD();
    // A row of the comment section was tapped: the prompt row turns comments on.
    Q_INVOKABLE void selectRow(int row);
    // The cast button of the navigation bar.
    Q_INVOKABLE void showCastDevices();

    // Once on display, plays in `quality` (1 high, 2 standard) as a press of its play button does:
    // how the next episode starts when the one before has ended.
    void playOnAppear(int quality);
    // The record of the episode after this one, when its title's list is known and has one.
    [[nodiscard]] std::optional<QJsonObject> nextEpisode() const;

    // What an open cast session is asked to play for `url`.
    [[nodiscard]] CastMediaInformation buildMediaInformationWithURL(const QString& url) const;
    // Records the episode as seen unless the user turned that off.
    void makeEPSeen();

    // The "please wait" ring before playing or handing over: this many steps of 0.01, one per
    // interval (single precision, so 101 steps to pass 1).
    static constexpr int kRingStepMs = 40;
    // Tests run the ring faster; the steps stay the same.
    void setRingStepInterval(int milliseconds) { m_ringTimer.setInterval(milliseconds); }

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

    static const QString kPleaseWait; // "يرجى الانتظار"
    static const QString kFileManagerMissing; // "يجب اولا تحميل تطبيق مدير الملفات"
    static const QString kDownload; // "تحميل"
    static const QString kNoCastDevices;

signals:
    void inputsChanged();
    void settingsChanged();
    void commentsChanged();
    void currentVideoURLChanged();
    void castSessionChanged();

protected:
    void onLoad() override;
    void onWillAppear() override;
    void onWillDisappear() override;
    void onDidAppear() override;

private:
    void checkSettings();
    void turnCommentsOn();
    void updateAnimeVisiterCount();
    // With `resumesWithoutAsking`, the play resumes where it was left off without the question
    // (the screen was opened to go on playing).
    void getVideoURL(Purpose purpose, int quality, bool resumesWithoutAsking = false);
    void applyVideoSource(Purpose purpose, const QByteArray& body);
    void setCurrentVideoURL(const QString& url);
    // The episode's larger picture, else its smaller one.
    [[nodiscard]] QString episodePicture() const
    {
        return m_epImage300.isEmpty() ? m_epImage : m_epImage300;
    }
    void prepareForVideo();
    void prepareForDownload();
    // Runs the ring, then `then` (the overlay hidden first).
    void doSomeWorkWithProgress(std::function<void()> then);
    void advanceRing();
    void showVideoPlayer();
    [[nodiscard]] std::unique_ptr<PlaybackSession> makePlaybackSession() const;
    void performDownload();
    // The title's list for the next episode, asked once in the background when it is not known.
    void lookUpTitleEpisodes();
    // The next episode offered to the playing side (or nothing, when there is none).
    void offerNextEpisode();
    void playNextEpisode(const QJsonObject& record, int quality);
    [[nodiscard]] bool autoplayNext() const;
    // The skip button's intro length for this title, and how a new one is kept.
    void offerIntroSkip();

    QString m_epID;
    QString m_animeID;
    QString m_animeName;
    QString m_epName;
    QString m_epImage;
    QString m_epImage300;
    int m_enableWriteComment = 0;
    QJsonArray m_titleEpisodes;
    bool m_lookupSent = false;
    QString m_animeImage;
    int m_playQuality = 0;
    bool m_playedOnOpening = false;
    int m_lastQuality = 0;
    // The play under way goes back to the saved second without asking (it was asked for).
    bool m_resumesWithoutAsking = false;

    bool m_playControlsShown = true;
    bool m_downloadControlsShown = true;
    bool m_hidesImage = false;
    bool m_enableComments = false;
    CommentThread* m_thread;
    QString m_currentVideoURL;

    QTimer m_ringTimer;
    float m_ringProgress = 0;
    std::function<void()> m_afterRing;
};
