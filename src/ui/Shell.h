#pragma once

#include "ui/IntroSkip.h"
#include "ui/UpNext.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class PlaybackSession;
class Screen;

// Presentation, as every controller asks for it. The app implements it in QML (QmlShell); tests
// use a recording shell that keeps every request and can press an alert's buttons.
//
// Screens are handed over as std::unique_ptr: from then on the shell owns them and destroys them
// when they leave the screen (popped, replaced, dismissed). `from` names the screen that asks,
// so the shell can find the navigation stack it sits on (the front stack or a modal one).
class Shell : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Shell() override = default;

    // ---- Alerts and action sheets -------------------------------------------------------
    struct Field {
        QString placeholder;
        QString text; // initial text
        bool secure = false; // password entry
        bool numeric = false; // numeric keypad
        bool multiline = false; // several lines, its line breaks kept (a comment being edited)
    };
    struct Action {
        enum class Style { Default, Cancel, Destructive };
        QString title;
        Style style = Style::Default;
        bool preferred = false; // the emphasised action, also taken by Enter
        // Runs after the alert closed; receives the texts of the alert's fields, in order.
        std::function<void(const QStringList& fieldTexts)> handler;
    };
    struct Alert {
        QString title;
        QString message;
        QList<Action> actions;
        QList<Field> fields;
    };
    // Where an action sheet points on wide windows (a popover); on phones it slides up from
    // the bottom and the anchor is ignored. `point` is in the asking screen's view coordinates.
    struct Anchor {
        enum class Arrow { Up, Down };
        QPointF point;
        Arrow arrow = Arrow::Up;
    };
    struct Sheet {
        QString title;
        QString message;
        QList<Action> actions;
        std::optional<Anchor> anchor;
    };
    // Alerts and sheets queue: a second one waits until the first has closed.
    virtual void alert(const Alert& alert) = 0;
    virtual void actionSheet(Screen* from, const Sheet& sheet) = 0;

    // ---- Card banner --------------------------------------------------------------------
    struct Banner {
        enum class Style { Warning, Success, Error };
        QString title;
        QString text;
        Style style = Style::Warning;
        double seconds = 3; // shown this long unless tapped or swiped away first
    };
    virtual void banner(const Banner& banner) = 0;

    // ---- Progress overlay and activity indicator -------------------------------------------
    struct Progress {
        enum class Kind { Spinner, Ring };
        Kind kind = Kind::Spinner;
        double value = 0; // 0..1, for the ring
        QString label; // under the ring
    };
    // Shows (or updates) the overlay on behalf of `owner`; it takes every touch while any owner
    // shows it. Hiding for an owner that shows nothing does nothing.
    virtual void showProgress(QObject* owner, const Progress& progress) = 0;
    virtual void hideProgress(QObject* owner) = 0;
    // The network-activity indicator in the status area.
    virtual void setNetworkActivity(bool on) = 0;

    // ---- Navigation ---------------------------------------------------------------------
    // Push on the stack that holds `from` (the front stack when `from` is null).
    virtual void push(Screen* from, std::unique_ptr<Screen> screen, bool animated = true) = 0;
    // `screen` takes the place of `from` on its stack (as a push shows it; `from` goes).
    virtual void replace(Screen* from, std::unique_ptr<Screen> screen, bool animated = true) = 0;
    // Pop the top screen of the stack that holds `from`.
    virtual void pop(Screen* from, bool animated = true) = 0;
    // The side menu's switch: `root` becomes the only screen of the front stack, no animation.
    virtual void replaceFront(std::unique_ptr<Screen> root) = 0;
    // A new side-drawer root for the whole window whose front stack starts with `frontRoot`;
    // every modal presentation and the old front stack go away.
    virtual void installRoot(std::unique_ptr<Screen> frontRoot) = 0;
    // Full-screen modal presentation over `from`, optionally inside its own navigation stack.
    virtual void presentModal(
        Screen* from, std::unique_ptr<Screen> screen, bool withNavigationStack, bool animated = true)
        = 0;
    // Dismiss the modal presentation that holds `screen` (and anything presented above it).
    virtual void dismissModal(Screen* screen, bool animated = true) = 0;

    // ---- Video player --------------------------------------------------------------------
    // Plays `url` in the full-window player over the whole app (the navigation bar included);
    // a second call replaces the first. The player reports its own failures to the user.
    virtual void playVideo(const QUrl& url, const QString& title) = 0;
    // The same for an episode, with the session that remembers where it is left off; the shell
    // keeps the session until the player closes (or the next play replaces it).
    virtual void playEpisode(const QUrl& url, const QString& title, std::unique_ptr<PlaybackSession> session) = 0;
    // The playing side's next episode and its countdown card (local player or cast receiver),
    // and the local player's skip button. A new video or a closed player forgets both; the
    // screen that plays a video sets them after asking for it.
    [[nodiscard]] UpNext& upNext() { return m_upNext; }
    [[nodiscard]] IntroSkip& introSkip() { return m_introSkip; }
    // A play is on its way (its video source asked for, the ring about to run): the player may
    // get its engine ready meanwhile, so that the play does not wait for it.
    virtual void prepareVideo() { }

    // ---- Side menu ----------------------------------------------------------------------
    virtual void openMenu(bool animated = true) = 0;
    virtual void closeMenu(bool animated = true) = 0;
    virtual void toggleMenu(bool animated = true) = 0;

    // ---- Leaving the app ----------------------------------------------------------------
    // Opens the URL with the platform; false when nothing could handle it.
    virtual bool openUrl(const QUrl& url) = 0;
    [[nodiscard]] virtual bool canSendMail() const = 0;
    // Opens the platform's mail composer; the composer's outcome is not reported.
    virtual void composeMail(const QStringList& recipients, const QString& subject, const QString& body) = 0;
    // The platform's share sheet with one text item.
    virtual void share(Screen* from, const QString& text, const std::optional<Anchor>& anchor) = 0;

private:
    UpNext m_upNext;
    IntroSkip m_introSkip;
};
