#pragma once

#include "ui/PlaybackSession.h"
#include "ui/Shell.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <vector>

// The shell of the controller tests: it shows nothing and records every presentation, in order,
// so a test can assert on what the user would have seen. Alerts and sheets wait, like on screen,
// until the test presses one of their actions. Screens handed over are kept alive (never
// destroyed before the shell) so a test can inspect what was pushed. It never runs a screen's
// life cycle: tests call it.
class RecordingShell final : public Shell {
    Q_OBJECT

public:
    RecordingShell();
    ~RecordingShell() override;

    // ---- What was presented -------------------------------------------------------------
    // Screens handed over by push / replaceFront / installRoot / presentModal, in order.
    struct Presentation {
        enum class Kind { Push, ReplaceFront, InstallRoot, Modal, Replace };
        Kind kind;
        QString identifier;
        QVariantMap inputs;
        QPointer<Screen> screen;
        QString from; // identifier of the asking screen (empty when none)
        bool animated = true;
        bool withNavigationStack = false;
    };
    QList<Presentation> presentations;
    // Every alert and sheet presented, answered or not.
    QList<Alert> alerts;
    QList<Sheet> sheets;
    QList<Banner> banners;
    QList<QUrl> openedUrls;
    struct PlayedVideo {
        QUrl url;
        QString title;
    };
    QList<PlayedVideo> playedVideos;
    // The session of the episode played last (kept, as the app's shell keeps it, until the next).
    std::unique_ptr<PlaybackSession> playingSession;
    // How often a play was announced (prepareVideo), and how many videos had played by then.
    QList<qsizetype> preparedBefore;
    struct Mail {
        QStringList recipients;
        QString subject;
        QString body;
    };
    QList<Mail> mails;
    QStringList shared;
    // A readable trail of everything, for order checks: "alert:<title>|<message>",
    // "sheet:<title>", "banner:<style>:<title>|<text>", "progress:show", "progress:hide",
    // "activity:on", "activity:off", "push:<id>", "replace:<id>", "pop:<from>", "replaceFront:<id>",
    // "installRoot:<id>", "modal:<id>", "dismiss:<id>", "menu:open|close|toggle",
    // "url:<url>", "mail:<recipients>", "share:<text>".
    QStringList log;

    // The state the user would see now.
    [[nodiscard]] bool progressVisible() const { return !m_progressOwners.isEmpty(); }
    [[nodiscard]] Progress lastProgress() const { return m_lastProgress; }
    // Every showProgress call, updates included, in order.
    QList<Progress> progressUpdates;
    [[nodiscard]] bool networkActivity() const { return m_activity; }
    [[nodiscard]] bool menuOpen() const { return m_menuOpen; }
    [[nodiscard]] const Presentation* lastPresentation() const;
    [[nodiscard]] Screen* lastScreen() const;

    // ---- Answering alerts and sheets ------------------------------------------------------
    // The alert or sheet on display (the oldest not yet answered), or null.
    [[nodiscard]] const Alert* pendingAlert() const;
    [[nodiscard]] const Sheet* pendingSheet() const;
    [[nodiscard]] bool hasPending() const { return !m_pending.empty(); }
    // Presses the action titled `title` of the alert or sheet on display, with the given texts
    // typed into its fields (missing ones keep their initial text). The dialog closes first,
    // then the handler runs. False when nothing is on display or no action has that title.
    bool press(const QString& title, const QStringList& fieldTexts = {});

    // ---- Answers the platform would give --------------------------------------------------
    bool openUrlAnswer = true;
    bool mailAvailable = true;

    // ---- Shell ------------------------------------------------------------------------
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
    void prepareVideo() override { preparedBefore.append(playedVideos.size()); }
    void openMenu(bool animated) override;
    void closeMenu(bool animated) override;
    void toggleMenu(bool animated) override;
    bool openUrl(const QUrl& url) override;
    [[nodiscard]] bool canSendMail() const override { return mailAvailable; }
    void composeMail(const QStringList& recipients, const QString& subject, const QString& body) override;
    void share(Screen* from, const QString& text, const std::optional<Anchor>& anchor) override;

private:
    void record(Presentation::Kind kind, Screen* from, std::unique_ptr<Screen> screen, bool animated,
        bool withNavigationStack);

    struct Pending {
        bool isSheet = false;
        int index = 0; // into alerts or sheets
    };
    std::vector<Pending> m_pending;
    std::vector<std::unique_ptr<Screen>> m_screens;
    QList<QObject*> m_progressOwners;
    Progress m_lastProgress;
    bool m_activity = false;
    bool m_menuOpen = false;
};
