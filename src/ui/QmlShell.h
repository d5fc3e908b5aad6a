#pragma once

#include "ui/PlaybackSession.h"
#include "ui/Shell.h"
#include "ui/ShellDialog.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <memory>
#include <vector>

class JsonListModel;
class MpvPlayer;
class NavigationStack;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The shell of the running app: C++ keeps the state (stacks, the alert on display, the banner,
// the overlay), Main.qml and the platform QML files draw it and report the user's answers.
class QmlShell final : public Shell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QmlShell)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application")
    Q_MOC_INCLUDE("ui/NavigationStack.h")
    Q_MOC_INCLUDE("ui/JsonListModel.h")
    Q_MOC_INCLUDE("platform/MpvPlayer.h")

    Q_PROPERTY(NavigationStack* front READ front NOTIFY frontChanged FINAL)
    Q_PROPERTY(QVariantList modals READ modals NOTIFY modalsChanged FINAL)
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged FINAL)
    // How far the side menu is uncovered, in pixels (the drawer writes it as it moves).
    Q_PROPERTY(double menuOffset READ menuOffset WRITE setMenuOffset NOTIFY menuOffsetChanged FINAL)
    // The alert and the sheet on display (at most one of them is shown at a time).
    Q_PROPERTY(ShellDialog* alert READ alertDialog CONSTANT FINAL)
    Q_PROPERTY(ShellDialog* sheet READ sheetDialog CONSTANT FINAL)
    // The card banners on display, newest first: bannerId, title, text, style ("warning" |
    // "success" | "error").
    Q_PROPERTY(JsonListModel* banners READ banners CONSTANT FINAL)
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool progressRing READ progressRing NOTIFY progressChanged FINAL)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool networkActivity READ networkActivity NOTIFY networkActivityChanged FINAL)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT FINAL)
    // The window's title, and the player's words for a stream it cannot play.
    Q_PROPERTY(QString windowTitle READ windowTitle CONSTANT FINAL)
    Q_PROPERTY(QString videoErrorText READ videoErrorText CONSTANT FINAL)
    Q_PROPERTY(QString closeTitle READ closeTitle CONSTANT FINAL)
    // The names screen readers give the player's and the cast remote's picture buttons, by role:
    // play, pause, mute, unmute, fullScreen, leaveFullScreen, speed, soundTrack, subtitles, stop,
    // hideControls.
    Q_PROPERTY(QVariantMap playerNames READ playerNames CONSTANT FINAL)
    // The full-window player: what it plays (empty while it is closed); the serial changes with
    // every play and every close, so that a second play of the same address starts afresh.
    Q_PROPERTY(QUrl videoUrl READ videoUrl NOTIFY videoChanged FINAL)
    Q_PROPERTY(QString videoTitle READ videoTitle NOTIFY videoChanged FINAL)
    Q_PROPERTY(int videoSerial READ videoSerial NOTIFY videoChanged FINAL)
    Q_PROPERTY(bool videoPlaying READ videoPlaying NOTIFY videoChanged FINAL)
    // The next episode of what plays, with its countdown card, and the player's skip button.
    Q_PROPERTY(UpNext* upNext READ upNextItem CONSTANT FINAL)
    Q_PROPERTY(IntroSkip* introSkip READ introSkipItem CONSTANT FINAL)
    // The episode's session while one plays (null for other videos).
    Q_PROPERTY(PlaybackSession* videoSession READ videoSession NOTIFY videoChanged FINAL)
    // The open player's engine, told by the player once it is made; null while none is open.
    Q_PROPERTY(MpvPlayer* videoPlayer READ videoPlayer WRITE setVideoPlayer NOTIFY videoPlayerChanged FINAL)

public:
    explicit QmlShell(QQmlEngine* engine, QObject* parent = nullptr);
    ~QmlShell() override;

    // Quick Controls style and the Arabic font, set before any QML is loaded so that every run
    // (and every screenshot) looks the same.
    static void setUpQuick();
    static const QString kFontFamily;

    // The window Main.qml made: its width changes count as rotations.
    void attachWindow(QQuickWindow* window);

    [[nodiscard]] NavigationStack* front() const { return m_front.get(); }
    // The modal stacks (NavigationStack), bottom first.
    [[nodiscard]] QVariantList modals() const;
    [[nodiscard]] bool menuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool open);
    [[nodiscard]] double menuOffset() const { return m_menuOffset; }
    void setMenuOffset(double offset);
    [[nodiscard]] ShellDialog* alertDialog() const { return m_alertDialog; }
    [[nodiscard]] ShellDialog* sheetDialog() const { return m_sheetDialog; }
    [[nodiscard]] JsonListModel* banners() const { return m_banners; }
    // The texts of the banners on display, newest first.
    [[nodiscard]] QStringList bannerTexts() const;
    [[nodiscard]] bool progressVisible() const { return !m_progressOwners.isEmpty(); }
    [[nodiscard]] bool progressRing() const { return m_progress.kind == Progress::Kind::Ring; }
    [[nodiscard]] double progressValue() const { return m_progress.value; }
    [[nodiscard]] QString progressLabel() const { return m_progress.label; }
    [[nodiscard]] bool networkActivity() const { return m_networkActivity; }
    [[nodiscard]] QString backTitle() const;
    [[nodiscard]] static QString windowTitle();
    [[nodiscard]] static QString videoErrorText();
    [[nodiscard]] static QString closeTitle();
    [[nodiscard]] static QVariantMap playerNames();
    [[nodiscard]] QUrl videoUrl() const { return m_videoUrl; }
    [[nodiscard]] QString videoTitle() const { return m_videoTitle; }
    [[nodiscard]] int videoSerial() const { return m_videoSerial; }
    [[nodiscard]] bool videoPlaying() const { return !m_videoUrl.isEmpty(); }
    [[nodiscard]] UpNext* upNextItem() { return &upNext(); }
    [[nodiscard]] IntroSkip* introSkipItem() { return &introSkip(); }
    [[nodiscard]] PlaybackSession* videoSession() const { return m_videoSession.get(); }
    [[nodiscard]] MpvPlayer* videoPlayer() const;
    void setVideoPlayer(MpvPlayer* player);
    // The screen on display (top of the topmost stack), and its view.
    [[nodiscard]] Screen* screenOnDisplay() const;
    [[nodiscard]] QQuickItem* viewOnDisplay() const;
    // The user asks to go back (a key): the screen on display leaves its stack, or, as the root
    // of a modal stack, the modal presentation ends. False when there is nowhere to go back to.
    bool goBack();
    // No transition running, no overlay up, no player still opening (the tour waits for this).
    [[nodiscard]] bool settled() const;
    // Closes every alert and sheet without running an action (the tour between its steps).
    void dropDialogs();

    // From QML.
    Q_INVOKABLE void answerAlert(int action, const QStringList& fieldTexts);
    Q_INVOKABLE void answerSheet(int action);
    Q_INVOKABLE void dismissBanner(int bannerId);
    // The player shows its first frame, or its error: the window is settled as far as it goes.
    Q_INVOKABLE void videoSettled();
    // The user left the player: it stops and goes.
    Q_INVOKABLE void closeVideo();
    // Asks the open player to leave as its own way out does (the window leaves full screen).
    void requestVideoClose() { emit videoCloseRequested(); }
    void dismissAllBanners();

    // Shell.
    void alert(const Alert& alert) override;
    void actionSheet(Screen* from, const Sheet& sheet) override;
    void banner(const Banner& banner) override;
    void showProgress(QObject* owner, const Progress& progress) override;
    void hideProgress(QObject* owner) override;
    void setNetworkActivity(bool on) override;
    void push(Screen* from, std::unique_ptr<Screen> screen, bool animated) override;
    void replace(Screen* from, std::unique_ptr<Screen> screen, bool animated) override;
    void pop(Screen* from, bool animated) override;
    void replaceFront(std::unique_ptr<Screen> root) override;
    void installRoot(std::unique_ptr<Screen> frontRoot) override;
    void presentModal(
        Screen* from, std::unique_ptr<Screen> screen, bool withNavigationStack, bool animated) override;
    void dismissModal(Screen* screen, bool animated) override;
    void playVideo(const QUrl& url, const QString& title) override;
    void playEpisode(const QUrl& url, const QString& title, std::unique_ptr<PlaybackSession> session) override;
    void prepareVideo() override;
    void openMenu(bool animated) override;
    void closeMenu(bool animated) override;
    void toggleMenu(bool animated) override;
    bool openUrl(const QUrl& url) override;
    [[nodiscard]] bool canSendMail() const override;
    void composeMail(const QStringList& recipients, const QString& subject, const QString& body) override;
    void share(Screen* from, const QString& text, const std::optional<Anchor>& anchor) override;

signals:
    void frontChanged();
    void modalsChanged();
    void menuOpenChanged();
    void menuOffsetChanged();
    void progressChanged();
    void networkActivityChanged();
    void videoChanged();
    void videoPlayerChanged();
    void videoCloseRequested();

private:
    [[nodiscard]] QQuickItem* makeView(Screen* screen);
    [[nodiscard]] NavigationStack* stackOf(const Screen* screen) const;
    [[nodiscard]] NavigationStack* topStack() const;
    void dismissModalsFrom(size_t index);

    // A dialog waiting its turn: alerts and sheets share one queue.
    struct Dialog {
        bool isSheet = false;
        Alert alert; // for sheets: title, message and actions
        std::optional<Anchor> anchor;
        QPointer<Screen> from;
    };
    void showFrontDialog();
    void answer(bool sheet, int action, const QStringList& fieldTexts);

    QQmlEngine* m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<NavigationStack> m_front;
    std::vector<std::unique_ptr<NavigationStack>> m_modals;
    // Dismissed stacks waiting for their deferred deletion; a shell that goes first deletes
    // them itself, since their screens still talk to it on the way out.
    std::vector<QPointer<NavigationStack>> m_dismissed;
    std::deque<Dialog> m_dialogs;
    ShellDialog* m_alertDialog;
    ShellDialog* m_sheetDialog;
    JsonListModel* m_banners;
    QHash<int, QTimer*> m_bannerTimers;
    int m_nextBannerId = 1;
    QList<QObject*> m_progressOwners;
    Progress m_progress;
    bool m_networkActivity = false;
    bool m_menuOpen = false;
    double m_menuOffset = 0;
    QUrl m_videoUrl;
    QString m_videoTitle;
    int m_videoSerial = 0;
    bool m_videoWaiting = false;
    std::unique_ptr<PlaybackSession> m_videoSession;
    QPointer<MpvPlayer> m_videoPlayer;
};
