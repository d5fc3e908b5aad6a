#include "ui/QmlShell.h"

#include "core/LogCategories.h"
#include "ui/JsonListModel.h"
#include "ui/NavigationStack.h"
#include "ui/Screen.h"
#include "ui/WindowKeys.h"
#include "platform/MpvLibrary.h"
#include "platform/MpvPlayer.h"
#include "platform/SystemServices.h"

#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

const QString QmlShell::kFontFamily = QStringLiteral("Noto Sans Arabic");

namespace {
// The switch has no `default` label, so a compiler can warn when a new style is added; a style
// that matches no returning case ends at the last line.
QString styleName(Shell::Action::Style style)
{
    switch (style) {
    case Shell::Action::Style::Cancel:
        return QStringLiteral("cancel");
    case Shell::Action::Style::Destructive:
        return QStringLiteral("destructive");
    case Shell::Action::Style::Default:
        break;
    }
    return QStringLiteral("default");
}

QString styleName(Shell::Banner::Style style)
{
    switch (style) {
    case Shell::Banner::Style::Success:
        return QStringLiteral("success");
    case Shell::Banner::Style::Error:
        return QStringLiteral("error");
    case Shell::Banner::Style::Warning:
        break;
    }
    return QStringLiteral("warning");
}
} // namespace

QmlShell::QmlShell(QQmlEngine* engine, QObject* parent)
    : Shell(parent)
    , m_engine(engine)
    , m_front(std::make_unique<NavigationStack>(true, true, [this](Screen* s) { return makeView(s); }))
    , m_alertDialog(new ShellDialog(this))
    , m_sheetDialog(new ShellDialog(this))
    , m_banners(new JsonListModel({ QStringLiteral("bannerId"), QStringLiteral("title"),
                                      QStringLiteral("text"), QStringLiteral("style") },
          JsonListModel::Values::AsJson, this))
{
    QQmlEngine::setObjectOwnership(m_front.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&upNext(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&introSkip(), QQmlEngine::CppOwnership);
    // The ended episode's player makes way for the next one's "please wait" ring.
    connect(&upNext(), &UpNext::starting, this, &QmlShell::closeVideo);
}

QmlShell::~QmlShell()
{
    // Dismissed stacks not yet deleted, then the modal stacks: their screens were presented over
    // the front.
    for (const QPointer<NavigationStack>& stack : m_dismissed)
        delete stack.data();
    m_modals.clear();
    // Reset here rather than left to member destruction, which runs in reverse order of
    // declaration and would take the dialog queue, timers and progress state away before the
    // stacks.
    m_front.reset();
}

void QmlShell::setUpQuick()
{
    // The style can only be chosen before the first QML file that uses the controls loads. The
    // views import the Basic style directly; this covers any that import the controls plainly.
    // Chosen through the environment so that the client does not link Qt Quick Controls: the
    // window's first frame is drawn before anything loads them.
    static bool done = false;
    // The flag is set by the first call, so later calls change neither the environment nor the
    // font.
    if (std::exchange(done, true))
        return;
    // A style already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QFont font(kFontFamily);
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
}

void QmlShell::attachWindow(QQuickWindow* window)
{
    m_window = window;
    if (!window)
        return;
    // On the desktop a change of window width stands for a rotation. Every stack knows the width,
    // so a screen shown or uncovered after a change is laid out for it too.
    const auto setWidth = [this](int width) {
        m_front->setWidth(width);
        for (const auto& modal : m_modals)
            modal->setWidth(width);
    };
    setWidth(window->width());
    connect(window, &QQuickWindow::widthChanged, this, setWidth);
    WindowKeys::attach(*this, window);
}

// Called by a stack when an entry has no view yet. The caller becomes the owner of the returned
// item; on null the entry stays without a view, and the stack tries again the next time it needs
// one.
QQuickItem* QmlShell::makeView(Screen* screen)
{
    QQmlEngine::setObjectOwnership(screen, QQmlEngine::CppOwnership);
    if (!m_engine)
        return nullptr;
    QQmlComponent component(m_engine, screen->viewUrl());
    // Passed as an initial property so that the view's bindings find their controller when they
    // are first evaluated, instead of reading null and being evaluated again.
    QObject* object = component.createWithInitialProperties(
        { { QStringLiteral("controller"), QVariant::fromValue(screen) } });
    // Null both when creation failed and when the root object is not an item; in the second case
    // the object exists and must be deleted here.
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qCWarning(lcShell) << "cannot show" << screen->identifier() << component.errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

// Builds a new list of plain pointers on each read. They do not keep a stack alive, so QML has to
// read the list again on `modalsChanged`.
QVariantList QmlShell::modals() const
{
    QVariantList list;
    for (const auto& modal : m_modals)
        list.append(QVariant::fromValue(modal.get()));
    return list;
}

// Searches the modal stacks from the top down, then the front. Null means the screen is on no
// current stack, for instance because it was popped or its modal stack was dismissed.
NavigationStack* QmlShell::stackOf(const Screen* screen) const
{
    for (auto it = m_modals.rbegin(); it != m_modals.rend(); ++it) {
        if ((*it)->contains(screen))
            return it->get();
    }
    if (m_front->contains(screen))
        return m_front.get();
    return nullptr;
}

NavigationStack* QmlShell::topStack() const
{
    return m_modals.empty() ? m_front.get() : m_modals.back().get();
}

Screen* QmlShell::screenOnDisplay() const
{
    return topStack()->top();
}

QQuickItem* QmlShell::viewOnDisplay() const
{
    NavigationStack* stack = topStack();
    return stack->top() ? stack->viewOf(stack->top()) : nullptr;
}

bool QmlShell::goBack()
{
    NavigationStack* stack = topStack();
    if (stack->busy() || !stack->top())
        return false;
    if (stack->depth() > 1) {
        stack->goBack();
        return true;
    }
    if (stack == m_front.get())
        return false;
    dismissModal(stack->top(), true);
    return true;
}

// Dismissed stacks awaiting deletion are not asked, and an open alert or sheet does not count as
// unsettled.
bool QmlShell::settled() const
{
    if (m_front->busy() || progressVisible() || m_videoWaiting)
        return false;
    return std::none_of(m_modals.begin(), m_modals.end(), [](const auto& m) { return m->busy(); });
}

QString QmlShell::backTitle() const
{
    return Screen::kBack;
}

QString QmlShell::windowTitle()
{
    return QStringLiteral("تافلورا");
}

QString QmlShell::videoErrorText()
{
    return QStringLiteral("تعذر تشغيل الحلقة");
}

QString QmlShell::closeTitle()
{
    return QStringLiteral("إغلاق");
}

QVariantMap QmlShell::playerNames()
{
    return { { QStringLiteral("play"), QStringLiteral("تشغيل") },
        { QStringLiteral("pause"), QStringLiteral("إيقاف مؤقت") },
        { QStringLiteral("mute"), QStringLiteral("كتم الصوت") },
        { QStringLiteral("unmute"), QStringLiteral("إعادة الصوت") },
        { QStringLiteral("fullScreen"), QStringLiteral("ملء الشاشة") },
        { QStringLiteral("leaveFullScreen"), QStringLiteral("الخروج من ملء الشاشة") },
        { QStringLiteral("speed"), QStringLiteral("سرعة التشغيل") },
        { QStringLiteral("soundTrack"), QStringLiteral("المسار الصوتي") },
        { QStringLiteral("subtitles"), QStringLiteral("الترجمة") }, { QStringLiteral("stop"), QStringLiteral("إيقاف") },
        { QStringLiteral("hideControls"), QStringLiteral("إخفاء أدوات التحكم") } };
}

// ---- Navigation ------------------------------------------------------------------------------

void QmlShell::push(Screen* from, std::unique_ptr<Screen> screen, bool animated)
{
    // Without a `from` the screen goes to the front stack, even while a modal covers it; `pop`
    // differs and falls back to the topmost stack.
    NavigationStack* stack = from ? stackOf(from) : m_front.get();
    if (!stack) {
        qCInfo(lcShell) << "push from a screen that is no longer shown:"
                        << (from ? from->identifier() : QString());
        return; // the screen is dropped with the unique_ptr
    }
    stack->push(std::move(screen), animated);
}

void QmlShell::replace(Screen* from, std::unique_ptr<Screen> screen, bool animated)
{
    NavigationStack* stack = from ? stackOf(from) : m_front.get();
    if (!stack) {
        qCInfo(lcShell) << "replace of a screen that is no longer shown:"
                        << (from ? from->identifier() : QString());
        return;
    }
    stack->replace(from, std::move(screen), animated);
}

void QmlShell::pop(Screen* from, bool animated)
{
    // `from` only selects the stack; the screen that leaves is that stack's top. With A below B, a
    // pop from A removes B. A stack with a single screen ignores the call.
    if (NavigationStack* stack = from ? stackOf(from) : topStack())
        stack->pop(animated);
}

// Unlike `installRoot`, this leaves modals and the side menu as they are.
void QmlShell::replaceFront(std::unique_ptr<Screen> root)
{
    if (!root)
        return;
    m_front->reset(std::move(root));
}

void QmlShell::installRoot(std::unique_ptr<Screen> frontRoot)
{
    if (!frontRoot)
        return;
    // The modals go first, which uncovers the old front screen; the reset below then takes that
    // screen off display with its usual calls.
    dismissModalsFrom(0);
    setMenuOpen(false);
    m_front->reset(std::move(frontRoot));
}

void QmlShell::presentModal(
    Screen* from, std::unique_ptr<Screen> screen, bool withNavigationStack, bool animated)
{
    Q_UNUSED(from)
    Q_UNUSED(animated)
    if (!screen)
        return;
    // Presented over whatever is on top; the covered screen leaves the display.
    topStack()->coverTop();
    setMenuOpen(false);
    auto stack = std::make_unique<NavigationStack>(
        false, withNavigationStack, [this](Screen* s) { return makeView(s); });
    QQmlEngine::setObjectOwnership(stack.get(), QQmlEngine::CppOwnership);
    // The width must be known before `reset`, which fits the screen to it before making the view.
    if (m_window)
        stack->setWidth(m_window->width());
    // No StackView is attached yet, so the screen's appear calls complete inside this call. The
    // view reaches QML later, when the StackView reports `attached`.
    stack->reset(std::move(screen));
    m_modals.push_back(std::move(stack));
    emit modalsChanged();
}

// Takes the stack holding the screen and every modal above it: with three modals and the screen in
// the second, the second and third go and the first is uncovered. A screen on the front stack
// matches nothing.
void QmlShell::dismissModal(Screen* screen, bool animated)
{
    Q_UNUSED(animated)
    for (size_t i = 0; i < m_modals.size(); ++i) {
        if (m_modals[i]->contains(screen)) {
            dismissModalsFrom(i);
            return;
        }
    }
}

void QmlShell::dismissModalsFrom(size_t index)
{
    // Also covers an empty list, where index 0 is already past the end.
    if (index >= m_modals.size())
        return;
    // Only the topmost stack needs this; each one below was covered when the next was presented.
    m_modals.back()->coverTop();
    std::vector<std::unique_ptr<NavigationStack>> gone;
    while (m_modals.size() > index) {
        gone.push_back(std::move(m_modals.back()));
        m_modals.pop_back();
    }
    emit modalsChanged();
    // The stacks' QML has gone with the model change; their screens go after the current event.
    std::erase_if(m_dismissed, [](const QPointer<NavigationStack>& stack) { return stack.isNull(); });
    for (auto& stack : gone) {
        // Recorded before the release, so that the destructor can still delete the stack if the
        // shell goes before the deferred deletion runs.
        m_dismissed.emplace_back(stack.get());
        stack.release()->deleteLater();
    }
    topStack()->uncoverTop();
}

// ---- Side menu -------------------------------------------------------------------------------

void QmlShell::setMenuOpen(bool open)
{
    // QML can write this property too; without the check, each repeated write would signal a
    // change that did not happen.
    if (open == m_menuOpen)
        return;
    m_menuOpen = open;
    emit menuOpenChanged();
}

void QmlShell::openMenu(bool)
{
    setMenuOpen(true);
}
void QmlShell::closeMenu(bool)
{
    setMenuOpen(false);
}
void QmlShell::setMenuOffset(double offset)
{
    // qFuzzyCompare is relative and matches zero only with zero. Adding 1 to both sides lets a
    // tiny remainder such as 1e-13 count as equal to a closed menu's 0.
    if (qFuzzyCompare(offset + 1, m_menuOffset + 1))
        return;
    m_menuOffset = offset;
    emit menuOffsetChanged();
}
void QmlShell::toggleMenu(bool)
{
    setMenuOpen(!m_menuOpen);
}

// ---- Alerts and sheets -----------------------------------------------------------------------

void QmlShell::dropDialogs()
{
    if (m_dialogs.empty())
        return;
    m_dialogs.clear();
    // With the queue empty this clears both dialog objects; no handler runs.
    showFrontDialog();
}

void QmlShell::alert(const Alert& alert)
{
    m_dialogs.push_back(Dialog { false, alert, std::nullopt, nullptr });
    // Size 1 means nothing was on display. Otherwise the alert waits until `answer` has removed
    // those ahead of it.
    if (m_dialogs.size() == 1)
        showFrontDialog();
}

void QmlShell::actionSheet(Screen* from, const Sheet& sheet)
{
    // A sheet is stored as an alert without fields, so both kinds can share the queue and the code
    // that shows them.
    m_dialogs.push_back(
        Dialog { true, Alert { sheet.title, sheet.message, sheet.actions, {} }, sheet.anchor, from });
    if (m_dialogs.size() == 1)
        showFrontDialog();
}

// Copies the front of the queue into the matching dialog object and clears the other one, so at
// most one is up. The entry stays queued until it is answered or dropped.
void QmlShell::showFrontDialog()
{
    if (m_dialogs.empty()) {
        m_alertDialog->clear();
        m_sheetDialog->clear();
        return;
    }
    const Dialog& dialog = m_dialogs.front();
    ShellDialog::Content content;
    content.title = dialog.alert.title;
    content.message = dialog.alert.message;
    for (const Action& action : dialog.alert.actions)
        content.actions.append({ action.title, styleName(action.style), action.preferred });
    for (const Field& field : dialog.alert.fields)
        content.fields.append({ field.placeholder, field.text, field.secure, field.numeric, field.multiline });
    if (dialog.isSheet) {
        if (dialog.anchor && dialog.from) {
            if (NavigationStack* stack = stackOf(dialog.from)) {
                if (QQuickItem* view = stack->viewOf(dialog.from)) {
                    // Mapped when the sheet is shown, not when it was requested, because it may
                    // have waited in the queue. If the screen or its view has gone by then, the
                    // sheet shows without an anchor.
                    content.anchor = view->mapToScene(dialog.anchor->point);
                    content.hasAnchor = true;
                }
            }
        }
        content.arrowUp = !dialog.anchor || dialog.anchor->arrow == Anchor::Arrow::Up;
    }
    (dialog.isSheet ? m_alertDialog : m_sheetDialog)->clear();
    (dialog.isSheet ? m_sheetDialog : m_alertDialog)->show(content);
}

void QmlShell::answerAlert(int action, const QStringList& fieldTexts)
{
    answer(false, action, fieldTexts);
}
void QmlShell::answerSheet(int action)
{
    answer(true, action, {});
}

void QmlShell::answer(bool sheet, int action, const QStringList& fieldTexts)
{
    // An answer counts only for the kind of dialog at the front; a sheet's answer arriving while
    // an alert is there is ignored.
    if (m_dialogs.empty() || m_dialogs.front().isSheet != sheet)
        return;
    // A copy, because `pop_front` destroys the entry whose handler is still to run.
    const Dialog shown = m_dialogs.front();
    m_dialogs.pop_front();
    // The dialog closes before its action runs; the next one in the queue shows.
    showFrontDialog();
    // An index outside the list, such as -1, closes the dialog without running anything. The
    // handler runs last, so it may queue a new dialog itself.
    if (action >= 0 && action < shown.alert.actions.size() && shown.alert.actions.at(action).handler)
        shown.alert.actions.at(action).handler(fieldTexts);
}

// ---- Banners, overlay, indicator -------------------------------------------------------------

void QmlShell::banner(const Banner& banner)
{
    // Banners stack, newest on top, each with its own time: a long one must not hide a short
    // one behind it, and a new one must not take an earlier one's place before it was seen.
    const int id = m_nextBannerId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, id] { dismissBanner(id); });
    // The limits keep the milliseconds between 100 and 86,400,000, which fits an int; a banner
    // with 0 seconds still shows for a tenth of a second.
    timer->start(int(std::clamp(banner.seconds, 0.1, 86400.0) * 1000));
    m_bannerTimers.insert(id, timer);

    QJsonArray shown = m_banners->array();
    shown.prepend(QJsonObject { { QStringLiteral("bannerId"), id }, { QStringLiteral("title"), banner.title },
        { QStringLiteral("text"), banner.text }, { QStringLiteral("style"), styleName(banner.style) } });
    m_banners->replace(shown);
}

// Reached from the banner's timer and from QML. An id that has already gone finds neither timer
// nor entry, so a second call does nothing.
void QmlShell::dismissBanner(int bannerId)
{
    // The timer may be the one calling: it goes once its signal has returned.
    if (QTimer* timer = m_bannerTimers.take(bannerId)) {
        timer->stop();
        timer->deleteLater();
    }
    QJsonArray shown = m_banners->array();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).toObject().value(QStringLiteral("bannerId")).toInt() == bannerId) {
            shown.removeAt(i);
            m_banners->replace(shown);
            // Ids are not shared between banners, so the first match ends the search, and the loop
            // never continues over the shortened array.
            return;
        }
    }
}

void QmlShell::dismissAllBanners()
{
    for (QTimer* timer : std::as_const(m_bannerTimers)) {
        timer->stop();
        timer->deleteLater();
    }
    m_bannerTimers.clear();
    m_banners->clear();
}

QStringList QmlShell::bannerTexts() const
{
    QStringList texts;
    for (const QJsonValue& banner : m_banners->array())
        texts.append(banner.toObject().value(QStringLiteral("text")).toString());
    return texts;
}

void QmlShell::showProgress(QObject* owner, const Progress& progress)
{
    m_progress = progress;
    // Each owner is listed once however often it updates its progress, so a single `hideProgress`
    // releases it. The content is shared: the latest call decides what is shown for all owners.
    if (!m_progressOwners.contains(owner))
        m_progressOwners.append(owner);
    emit progressChanged();
}

void QmlShell::hideProgress(QObject* owner)
{
    // The overlay stays until the last owner is removed. Owners are plain pointers that are only
    // compared, so one that is destroyed without hiding would keep the overlay up.
    if (m_progressOwners.removeAll(owner) > 0)
        emit progressChanged();
}

void QmlShell::setNetworkActivity(bool on)
{
    if (on == m_networkActivity)
        return;
    m_networkActivity = on;
    emit networkActivityChanged();
}

// ---- Leaving the app -------------------------------------------------------------------------

void QmlShell::playVideo(const QUrl& url, const QString& title)
{
    playEpisode(url, title, nullptr);
}

void QmlShell::playEpisode(const QUrl& url, const QString& title, std::unique_ptr<PlaybackSession> session)
{
    qCInfo(lcShell) << "play" << url.toDisplayString(QUrl::RemoveQuery) << title;
    // Unless prepared already: the engine loads while the player's view is built.
    MpvLibrary::preload();
    // Nothing of the app may sit over the player.
    closeMenu(false);
    // What the video before had as its next episode and its opening is not this one's.
    upNext().clear();
    introSkip().setTitle(std::nullopt);
    m_videoUrl = url;
    m_videoTitle = title;
    // The session of an episode played before goes after its last save.
    m_videoSession = std::move(session);
    if (m_videoSession)
        QQmlEngine::setObjectOwnership(m_videoSession.get(), QQmlEngine::CppOwnership);
    m_videoWaiting = true;
    ++m_videoSerial; // a new player, even for the same address
    emit videoChanged();
}

void QmlShell::prepareVideo()
{
    // The engine's libraries take tens of milliseconds to load; the ring takes seconds.
    MpvLibrary::preload();
}

void QmlShell::videoSettled()
{
    m_videoWaiting = false;
}

void QmlShell::closeVideo()
{
    if (m_videoUrl.isEmpty())
        return;
    upNext().clear();
    introSkip().setTitle(std::nullopt);
    m_videoUrl.clear();
    m_videoTitle.clear();
    m_videoWaiting = false;
    ++m_videoSerial;
    // Saved where the player left it, before the player itself goes with the change below; the
    // session itself goes after the player's views, which read it until then.
    const std::unique_ptr<PlaybackSession> session = std::move(m_videoSession);
    if (session)
        session->save();
    emit videoChanged();
}

MpvPlayer* QmlShell::videoPlayer() const
{
    return m_videoPlayer;
}

void QmlShell::setVideoPlayer(MpvPlayer* player)
{
    if (m_videoPlayer == player)
        return;
    if (m_videoPlayer)
        disconnect(m_videoPlayer, &QObject::destroyed, this, &QmlShell::videoPlayerChanged);
    m_videoPlayer = player;
    // The player goes with its window part: then none is open.
    if (player)
        connect(player, &QObject::destroyed, this, &QmlShell::videoPlayerChanged);
    emit videoPlayerChanged();
    // The episode's session remembers where this player is.
    if (player && m_videoSession)
        m_videoSession->attach(player);
}

bool QmlShell::openUrl(const QUrl& url)
{
    return SystemServices::openUrl(url);
}

bool QmlShell::canSendMail() const
{
    return SystemServices::canSendMail();
}

void QmlShell::composeMail(const QStringList& recipients, const QString& subject, const QString& body)
{
    if (!SystemServices::composeMail(recipients, subject, body))
        qCInfo(lcShell) << "no mail composer answered";
}

void QmlShell::share(Screen* from, const QString& text, const std::optional<Anchor>& anchor)
{
    Q_UNUSED(from)
    Q_UNUSED(anchor)
    // The desktop has no share sheet: the text goes to the clipboard and a card says so.
    SystemServices::copyText(text);
    // The card says that the text was copied and can be pasted anywhere; it stays for 3 seconds.
    banner(Banner { QStringLiteral("تم النسخ"), QStringLiteral("نُسخ النص، يمكنك لصقه حيث تشاء"),
        Banner::Style::Success, 3 });
}
