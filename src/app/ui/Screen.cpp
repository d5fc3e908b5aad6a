/*
 * Runs the life cycle that concrete screens plug their hooks into, and gives them shared help with
 * inputs, alerts, routed notifications and requests under a progress overlay. Inputs go in first;
 * willAppear then loads the screen once, didAppear subscribes it to the router and didDisappear
 * unsubscribes it, so a screen that is off display opens no notification. sendWaited brackets an
 * API call with beginWaited and either endWaited or failWaited. Shell, preferences, connectivity
 * and router come from the context.
 */
#include "app/ui/Screen.h"

#include "app/ui/Palette.h"
#include "app/core/PreferenceKeys.h"
#include "app/core/Preferences.h"
#include "app/core/Router.h"
#include "app/ui/ScreenFactory.h"
#include "platform/Connectivity.h"
#include "app/ui/Shell.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreen, "tavlora.screen")

const QString Screen::kOk = QStringLiteral("موافق");
const QString Screen::kCancel = QStringLiteral("إلغاء");
const QString Screen::kBack = QStringLiteral("رجوع");
const QString Screen::kNoConnection = QStringLiteral("لا يوجد اتصال بالانترنت");
const QString Screen::kConnectionError = QStringLiteral("خطأ في الاتصال");
const QString Screen::kTryAgain = QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى");

Screen::Screen(const ScreenContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_palette(new Palette(context.preferences, this))
{
}

Screen::~Screen()
{
    // A screen destroyed while on display must not stay subscribed.
    stopListening();
    // The context may carry no shell, hence the test. An overlay still open for this screen would
    // otherwise outlast it.
    if (m_context.shell)
        m_context.shell->hideProgress(this);
}

void Screen::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

QUrl Screen::moduleUrl(const QString& fileName)
{
    return QUrl(QStringLiteral("qrc:/Tavlora/") + fileName);
}

void Screen::setInputs(const QVariantMap& inputs)
{
    // The map is walked in key order, not in the order the caller wrote, so a property setter must
    // not count on another input being set already. A key that matches no declared property
    // becomes a dynamic property of the object. Repeated calls merge into m_inputs, the later
    // value winning.
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        setProperty(it.key().toUtf8().constData(), it.value());
        m_inputs.insert(it.key(), it.value());
    }
}

void Screen::load()
{
    if (m_loaded)
        return;
    // Set before the hook runs, so a load() reached from inside onLoad returns at once instead of
    // recursing.
    m_loaded = true;
    onLoad();
}

void Screen::willAppear()
{
    // On the first appearance this makes onLoad run before onWillAppear; later appearances run
    // onWillAppear alone.
    load();
    onWillAppear();
}

void Screen::didAppear()
{
    // The drawer gesture follows the switch as it is now, so a change on the settings screen
    // applies from the next appearance on.
    const bool pan = !m_context.preferences || !m_context.preferences->isSet(PreferenceKeys::enableSlide);
    if (pan != m_panGestureEnabled) {
        m_panGestureEnabled = pan;
        emit panGestureEnabledChanged();
    }
    // A second didAppear without a didDisappear between emits nothing here, though onDidAppear
    // still runs again.
    if (!m_onDisplay) {
        m_onDisplay = true;
        emit onDisplayChanged();
    }
    // Must come before the hook: a screen may post a stored notification from onDidAppear, and it
    // can open it only if it is subscribed by then.
    startListening();
    onDidAppear();
}

void Screen::willDisappear()
{
    onWillDisappear();
}

void Screen::didDisappear()
{
    // Unsubscribed first, so a route posted from the signal or the hook below is not opened by the
    // screen that is leaving.
    stopListening();
    if (m_onDisplay) {
        m_onDisplay = false;
        emit onDisplayChanged();
    }
    onDidDisappear();
}

void Screen::rotate(double width)
{
    // Only the signal depends on a change; onRotate also runs when the width is the same as
    // before.
    if (width != m_width) {
        m_width = width;
        emit widthChanged();
    }
    onRotate(width);
}

bool Screen::connected() const
{
    // A context without a connectivity object counts as offline.
    return m_context.connectivity && m_context.connectivity->isConnected();
}

void Screen::showAlert(const QString& title, const QString& message)
{
    Shell::Alert alert;
    alert.title = title;
    alert.message = message;
    alert.actions.append(Shell::Action { kOk, Shell::Action::Style::Default, false, {} });
    shell().alert(alert);
}

void Screen::receiveEPNotification(const QVariantMap& info)
{
    openRoutedEpisode(info, true);
}

void Screen::openRoutedEpisode(const QVariantMap& info, bool withImage)
{
    // A key the dictionary lacks leaves that input empty; the dictionary never carries image300.
    QVariantMap inputs {
        { QStringLiteral("epID"), info.value(QStringLiteral("epid")).toString() },
        { QStringLiteral("animeID"), info.value(QStringLiteral("animeID")).toString() },
        { QStringLiteral("animeName"), info.value(QStringLiteral("animeName")).toString() },
        { QStringLiteral("epName"), info.value(QStringLiteral("epName")).toString() },
        { QStringLiteral("epImage300"), info.value(QStringLiteral("image300")).toString() },
    };
    // Without the picture the key is left out, not set empty, so setInputs does not touch that
    // property on the new screen.
    if (withImage)
        inputs.insert(QStringLiteral("epImage"), info.value(QStringLiteral("image170")).toString());
    shell().push(this, factory().create(QStringLiteral("EPDetails"), inputs), true);
}

void Screen::receiveNewsNotification(const QVariantMap& info)
{
    const QVariantMap inputs {
        { QStringLiteral("newsID"), info.value(QStringLiteral("newsID")).toString() },
        { QStringLiteral("newsTitle"), info.value(QStringLiteral("newsTitle")).toString() },
    };
    shell().push(this, factory().create(QStringLiteral("newsDetails"), inputs), true);
}

void Screen::toggleMenu()
{
    shell().toggleMenu(true);
}

bool Screen::beginWaited()
{
    // On false the user has already seen the alert and no overlay is open, so the caller must not
    // call endWaited. On true exactly one endWaited or failWaited has to follow.
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return false;
    }
    shell().showProgress(this, Shell::Progress {});
    shell().setNetworkActivity(true);
    return true;
}

void Screen::endWaited()
{
    shell().hideProgress(this);
    shell().setNetworkActivity(false);
}

void Screen::failWaited()
{
    // The overlay is closed before the alert goes up, so the two are not shown together.
    endWaited();
    showAlert(kConnectionError, kTryAgain);
}

bool Screen::sendWaited(
    Api::Server server, const QVariantMap& params, Api::JsonHandler apply, std::function<void()> afterFailure)
{
    // False means nothing was sent: neither apply nor afterFailure will run, and a caller that
    // needs to clean up when offline must test the result.
    if (!beginWaited())
        return false;
    api().send(
        server, params, this,
        [this, apply = std::move(apply)](const QJsonObject& answer) {
            // Ended before apply runs, because apply may start another waited request. Ending
            // afterwards would hide the overlay that request had just opened.
            endWaited();
            if (apply)
                apply(answer);
        },
        [this, afterFailure = std::move(afterFailure)](const QString& reason) {
            qCInfo(lcScreen) << m_identifier << "request failed:" << reason;
            // The same order as on success: overlay closed and alert raised first, then the
            // caller's own step, which may safely begin a new request.
            failWaited();
            if (afterFailure)
                afterFailure();
        });
    return true;
}

void Screen::startListening()
{
    // With no routes or no router m_listening stays false, so the next appearance tries again. The
    // flag also keeps a repeated didAppear from subscribing twice.
    if (m_listening || !m_routes || !m_context.router)
        return;
    m_listening = true;
    if (m_routes.testFlag(Route::Episode)) {
        m_context.router->subscribe(Router::openEPview, this,
            [this](const Router::Message& message) { receiveEPNotification(message.userInfo); });
    }
    if (m_routes.testFlag(Route::News)) {
        m_context.router->subscribe(Router::openNewsview, this,
            [this](const Router::Message& message) { receiveNewsNotification(message.userInfo); });
    }
}

void Screen::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    // Both routes are dropped whatever m_routes holds now, so a change of routes while on display
    // leaves no subscription behind. The router needs no test, since m_listening becomes true only
    // when there is one.
    m_context.router->unsubscribe(Router::openEPview, this);
    m_context.router->unsubscribe(Router::openNewsview, this);
}
