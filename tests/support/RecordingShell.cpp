/*
 * Stands in for the real shell by turning each request into an entry in a typed list and a line in
 * the shared log. Alerts and sheets also join one queue, m_pending, which press() answers from the
 * front, running the handler that the controller supplied. Screens handed over go through
 * record(), which keeps them in m_screens until the shell is destroyed, so popping or dismissing
 * one only leaves a line in the log.
 */
#include "RecordingShell.h"

#include "ui/Screen.h"

namespace {
QString styleName(Shell::Banner::Style style)
{
    switch (style) {
    case Shell::Banner::Style::Warning:
        return QStringLiteral("warning");
    case Shell::Banner::Style::Success:
        return QStringLiteral("success");
    case Shell::Banner::Style::Error:
        return QStringLiteral("error");
    }
    return {};
}

QString nameOf(const Screen* screen)
{
    // A null screen gives an empty name, so pop(nullptr, ...) is logged as plain "pop:".
    return screen ? screen->identifier() : QString();
}
} // namespace

RecordingShell::RecordingShell() = default;

RecordingShell::~RecordingShell()
{
    // Screens may reach the shell from their destructors (hiding their overlay): destroy them
    // while this object is still whole.
    m_screens.clear();
}

const RecordingShell::Presentation* RecordingShell::lastPresentation() const
{
    return presentations.isEmpty() ? nullptr : &presentations.last();
}

Screen* RecordingShell::lastScreen() const
{
    return presentations.isEmpty() ? nullptr : presentations.last().screen.data();
}

const Shell::Alert* RecordingShell::pendingAlert() const
{
    // Alerts and sheets share one queue and only its front is on display: with an alert followed
    // by a sheet, pendingSheet() stays null until the alert is answered. The pointer returned
    // leads into the alerts list, so don't keep it across a call that adds another alert.
    if (m_pending.empty() || m_pending.front().isSheet)
        return nullptr;
    return &alerts.at(m_pending.front().index);
}

const Shell::Sheet* RecordingShell::pendingSheet() const
{
    if (m_pending.empty() || !m_pending.front().isSheet)
        return nullptr;
    return &sheets.at(m_pending.front().index);
}

bool RecordingShell::press(const QString& title, const QStringList& fieldTexts)
{
    if (m_pending.empty())
        return false;
    // A copy, because the entry is erased below while its index and kind are still in use.
    const Pending shown = m_pending.front();
    const QList<Action>& actions
        = shown.isSheet ? sheets.at(shown.index).actions : alerts.at(shown.index).actions;
    const auto action
        = std::find_if(actions.begin(), actions.end(), [&](const Action& a) { return a.title == title; });
    if (action == actions.end())
        return false;

    // Each field gets the typed text at its position or else its own initial text: fields holding
    // "a" and "b" with only "x" typed give "x" and "b". Surplus texts are dropped, and a sheet's
    // handler gets an empty list.
    QStringList texts;
    if (!shown.isSheet) {
        const QList<Field>& fields = alerts.at(shown.index).fields;
        for (qsizetype i = 0; i < fields.size(); ++i)
            texts.append(i < fieldTexts.size() ? fieldTexts.at(i) : fields.at(i).text);
    }
    const auto handler = action->handler; // the lists may grow while it runs
    // Taken off before the handler runs, so an alert the handler raises is on display at once if
    // nothing else waits. The handler may also call press() itself without meeting the same dialog
    // again.
    m_pending.erase(m_pending.begin());
    log.append(QStringLiteral("press:") + title);
    if (handler)
        handler(texts);
    return true;
}

void RecordingShell::alert(const Alert& alert)
{
    alerts.append(alert);
    // The queue holds a position, not a pointer, because the list may move its elements when it
    // grows. Removing entries from alerts while one is waiting would make that position wrong; the
    // same goes for sheets.
    m_pending.push_back(Pending { false, int(alerts.size() - 1) });
    log.append(QStringLiteral("alert:") + alert.title + QLatin1Char('|') + alert.message);
}

void RecordingShell::actionSheet(Screen* from, const Sheet& sheet)
{
    Q_UNUSED(from)
    sheets.append(sheet);
    m_pending.push_back(Pending { true, int(sheets.size() - 1) });
    log.append(QStringLiteral("sheet:") + sheet.title);
}

void RecordingShell::banner(const Banner& banner)
{
    banners.append(banner);
    log.append(QStringLiteral("banner:") + styleName(banner.style) + QLatin1Char(':') + banner.title
        + QLatin1Char('|') + banner.text);
}

void RecordingShell::showProgress(QObject* owner, const Progress& progress)
{
    m_lastProgress = progress;
    progressUpdates.append(progress);
    // Only an owner's first call is logged; later ones are updates and appear just in
    // progressUpdates. Two owners give two "progress:show" lines, and progress stays visible until
    // both have hidden it.
    if (!m_progressOwners.contains(owner)) {
        m_progressOwners.append(owner);
        log.append(QStringLiteral("progress:show"));
    }
}

void RecordingShell::hideProgress(QObject* owner)
{
    // Hiding for an owner that shows nothing leaves no line, so a repeated hide does not disturb
    // an order check.
    if (m_progressOwners.removeAll(owner) > 0)
        log.append(QStringLiteral("progress:hide"));
}

void RecordingShell::setNetworkActivity(bool on)
{
    m_activity = on;
    log.append(on ? QStringLiteral("activity:on") : QStringLiteral("activity:off"));
}

void RecordingShell::record(Presentation::Kind kind, Screen* from, std::unique_ptr<Screen> screen,
    bool animated, bool withNavigationStack)
{
    // A null screen is ignored altogether: no log line and no presentation.
    if (!screen)
        return;
    // Indexed by the value of Kind, so the order must match the enum: Push is 0 and gives "push:",
    // Replace is 4 and gives "replace:". A new kind needs its prefix at the same position.
    static const char* const names[] = { "push:", "replaceFront:", "installRoot:", "modal:", "replace:" };
    log.append(QLatin1String(names[int(kind)]) + screen->identifier());
    // The identifier and inputs are stored as they are at the handover, while the screen pointer
    // shows its later state. This has to come before the move below, which empties `screen`.
    presentations.append(Presentation { kind, screen->identifier(), screen->inputs(), screen.get(),
        nameOf(from), animated, withNavigationStack });
    m_screens.push_back(std::move(screen));
}

void RecordingShell::push(Screen* from, std::unique_ptr<Screen> screen, bool animated)
{
    record(Presentation::Kind::Push, from, std::move(screen), animated, false);
}

void RecordingShell::replace(Screen* from, std::unique_ptr<Screen> screen, bool animated)
{
    // The screen replaced stays alive: tests own theirs or find it among the presentations.
    record(Presentation::Kind::Replace, from, std::move(screen), animated, false);
}

void RecordingShell::pop(Screen* from, bool animated)
{
    // The screen is not removed from the presentations, so lastScreen() can still return one that
    // was popped.
    Q_UNUSED(animated)
    log.append(QStringLiteral("pop:") + nameOf(from));
}

void RecordingShell::replaceFront(std::unique_ptr<Screen> root)
{
    // Recorded without an asking screen, not animated and with a navigation stack, as
    // installRoot() does too.
    record(Presentation::Kind::ReplaceFront, nullptr, std::move(root), false, true);
}

void RecordingShell::installRoot(std::unique_ptr<Screen> frontRoot)
{
    record(Presentation::Kind::InstallRoot, nullptr, std::move(frontRoot), false, true);
}

void RecordingShell::presentModal(
    Screen* from, std::unique_ptr<Screen> screen, bool withNavigationStack, bool animated)
{
    record(Presentation::Kind::Modal, from, std::move(screen), animated, withNavigationStack);
}

void RecordingShell::dismissModal(Screen* screen, bool animated)
{
    Q_UNUSED(animated)
    log.append(QStringLiteral("dismiss:") + nameOf(screen));
}

void RecordingShell::openMenu(bool animated)
{
    Q_UNUSED(animated)
    m_menuOpen = true;
    log.append(QStringLiteral("menu:open"));
}

void RecordingShell::closeMenu(bool animated)
{
    Q_UNUSED(animated)
    m_menuOpen = false;
    log.append(QStringLiteral("menu:close"));
}

void RecordingShell::toggleMenu(bool animated)
{
    Q_UNUSED(animated)
    m_menuOpen = !m_menuOpen;
    log.append(QStringLiteral("menu:toggle"));
}

void RecordingShell::playEpisode(const QUrl& url, const QString& title, std::unique_ptr<PlaybackSession> session)
{
    // Replaces, and so destroys, the session of the previous episode. A direct call to playVideo()
    // leaves the stored session as it was.
    playingSession = std::move(session);
    playVideo(url, title);
}

void RecordingShell::playVideo(const QUrl& url, const QString& title)
{
    // As on screen: a new video forgets the next episode and the opening of the one before.
    upNext().clear();
    introSkip().setTitle(std::nullopt);
    playedVideos.append(PlayedVideo { url, title });
    log.append(QStringLiteral("play:") + url.toString());
}

bool RecordingShell::openUrl(const QUrl& url)
{
    // Recorded whatever openUrlAnswer says, so a test of a refused link can still check which one
    // was asked for.
    openedUrls.append(url);
    log.append(QStringLiteral("url:") + url.toString());
    return openUrlAnswer;
}

void RecordingShell::composeMail(const QStringList& recipients, const QString& subject, const QString& body)
{
    mails.append(Mail { recipients, subject, body });
    log.append(QStringLiteral("mail:") + recipients.join(QLatin1Char(',')));
}

void RecordingShell::share(Screen* from, const QString& text, const std::optional<Anchor>& anchor)
{
    Q_UNUSED(from)
    Q_UNUSED(anchor)
    shared.append(text);
    log.append(QStringLiteral("share:") + text);
}
