/*
 * Holds the state and behaviour common to the app's screen controllers: the life cycle, the inputs
 * set by name, the shared texts and the subscriptions to routed messages. Inputs are checked and
 * written before display; then the appear and disappear calls update the shared state, emit its
 * changes and run the subclass's hooks. The router is subscribed to only between didAppear and
 * didDisappear, and the destructor covers a screen that goes without the latter.
 */
#include "ui/Screen.h"

#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "core/Router.h"
#include "platform/Connectivity.h"
#include "ui/AppPalette.h"
#include "ui/Shell.h"

#include <QMetaProperty>

const QString Screen::kOk = QStringLiteral("موافق");
const QString Screen::kCancel = QStringLiteral("إلغاء");
const QString Screen::kBack = QStringLiteral("رجوع");
const QString Screen::kSearch = QStringLiteral("بحث");
const QString Screen::kMenu = QStringLiteral("القائمة");
const QString Screen::kFilter = QStringLiteral("التصفية");
const QString Screen::kReverse = QStringLiteral("عكس الترتيب");
const QString Screen::kCast = QStringLiteral("العرض على جهاز");
const QString Screen::kNoConnection = QStringLiteral("لا يوجد اتصال بالانترنت");
const QString Screen::kConnectionError = QStringLiteral("خطأ في الاتصال");
const QString Screen::kTryAgain = QStringLiteral("حدث خطأ يرجى المحاولة مرة أخرى");
const QString Screen::kSignInFirst = QStringLiteral("يجب  تسجيل الدخول اولا");

Screen::Screen(const ScreenContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_palette(new AppPalette(context.preferences, this))
{
}

Screen::~Screen()
{
    // A screen destroyed while on display must not stay subscribed.
    stopListening();
    // The subclass part is already destroyed here, so the shell gets this pointer only to identify
    // the owner of a progress display.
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

QUrl Screen::viewAt(const QString& path)
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Tavlora/Screens/") + path);
}

namespace {
// The writable properties a screen class declares beyond Screen's own; only the REQUIRED ones
// when asked.
QStringList declaredInputs(const QMetaObject* meta, bool requiredOnly)
{
    QStringList names;
    // Qt numbers inherited properties first. QObject's objectName and Screen's 16 take indexes 0
    // to 16, so the loop starts at 17, and `title`, though writable, is not an input.
    for (int i = Screen::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() && (!requiredOnly || property.isRequired()))
            names.append(QString::fromLatin1(property.name()));
    }
    return names;
}
} // namespace

QStringList Screen::inputNames() const
{
    // metaObject() is virtual, so this sees the properties of the concrete class once its
    // constructor is running, but not from Screen's own.
    return declaredInputs(metaObject(), false);
}

QStringList Screen::requiredInputNames() const
{
    return declaredInputs(metaObject(), true);
}

QString Screen::setInputs(const QVariantMap& inputs)
{
    const QStringList declared = inputNames();
    // Both checks finish before the first write, so a refusal leaves the screen untouched. Without
    // this one, setProperty would quietly create a dynamic property for an unknown name.
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        if (!declared.contains(it.key()))
            return QStringLiteral("no input named %1 (inputs: %2)")
                .arg(it.key(), declared.join(QStringLiteral(", ")));
    }
    // Looks at this call's map only: a second call must give the required inputs again.
    for (const QString& name : requiredInputNames()) {
        if (!inputs.contains(name))
            return QStringLiteral("the required input %1 is missing").arg(name);
    }
    // The map is sorted by key, so setters run in that order, not the caller's; no setter may
    // count on another input being there already.
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        setProperty(it.key().toUtf8().constData(), it.value());
        m_inputs.insert(it.key(), it.value());
    }
    return {};
}

void Screen::load()
{
    if (m_loaded)
        return;
    // Set before the hook, so that a load() reached from within onLoad() returns at once.
    m_loaded = true;
    onLoad();
}

void Screen::willAppear()
{
    load();
    onWillAppear();
}

void Screen::didAppear()
{
    // The drawer gesture follows the switch as it is now, so a change on the settings screen
    // applies from the next appearance on.
    refreshPanGesture();
    if (!m_onDisplay) {
        m_onDisplay = true;
        emit onDisplayChanged();
    }
    startListening();
    onDidAppear();
}

void Screen::refreshPanGesture()
{
    // The switch turns the gesture off when set; without preferences the gesture stays on.
    const bool pan = !m_context.preferences || !m_context.preferences->isSet(PreferenceKeys::enableSlide);
    if (pan != m_panGestureEnabled) {
        m_panGestureEnabled = pan;
        emit panGestureEnabledChanged();
    }
}

void Screen::willDisappear()
{
    onWillDisappear();
}

void Screen::didDisappear()
{
    // Unsubscribed before the signal and the hook, so neither runs with the routes still attached.
    stopListening();
    if (m_onDisplay) {
        m_onDisplay = false;
        emit onDisplayChanged();
    }
    onDidDisappear();
}

void Screen::rotate(double width)
{
    // The width is stored before the hook, so wide() already answers for the new one: going from
    // 599 to 600 makes it true inside onRotate. The hook runs even when the width is unchanged.
    if (width != m_width) {
        m_width = width;
        emit widthChanged();
    }
    onRotate(width);
}

requests::Account Screen::account() const
{
    return { preferences().readId(PreferenceKeys::userid).value_or(QString()),
        preferences().readId(PreferenceKeys::uniqid).value_or(QString()) };
}

bool Screen::connected() const
{
    // Without a connectivity service the screen counts as offline.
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

void Screen::toggleMenu()
{
    shell().toggleMenu(true);
}

void Screen::startListening()
{
    // Routes are read only here, so a setRoutes() call while listening takes effect at the next
    // appearance after a disappearance.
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
    // The router needs no null test, as m_listening is set only once it was found. Both messages
    // are dropped whatever m_routes says now, since it may have changed since subscribing.
    m_context.router->unsubscribe(Router::openEPview, this);
    m_context.router->unsubscribe(Router::openNewsview, this);
}
