#pragma once

#include "protocol/Api.h"
#include "protocol/Request.h"
#include "ui/ScreenContext.h"

#include <QFlags>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ImageLoader;
class AppPalette;
class Shell;

// The controller half of a screen (the view half is one QML file, `viewUrl`). It owns the
// screen's state, runs its requests and decides every text, alert and navigation; the view only
// lays out and forwards user actions to Q_INVOKABLE methods.
//
// Writing a screen: derive, set the title and the routes the screen listens to in the
// constructor, declare its inputs as Q_PROPERTYs (the factory sets them, by name, before the
// screen is shown), override the life-cycle hooks it needs, register it in ScreenRegistry.cpp.
class Screen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the ScreenFactory")
    Q_MOC_INCLUDE("ui/AppPalette.h")
    Q_MOC_INCLUDE("platform/ImageLoader.h")

    Q_PROPERTY(QString identifier READ identifier CONSTANT FINAL)
    // The view that shows this controller (the window loads the side menu's by it).
    Q_PROPERTY(QUrl viewUrl READ viewUrl CONSTANT FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(AppPalette* palette READ palette CONSTANT FINAL)
    Q_PROPERTY(ImageLoader* images READ images CONSTANT FINAL)
    // Whether the side drawer can be pulled open over this screen; re-read at each appearance.
    Q_PROPERTY(bool panGestureEnabled READ panGestureEnabled NOTIFY panGestureEnabledChanged FINAL)
    Q_PROPERTY(bool onDisplay READ onDisplay NOTIFY onDisplayChanged FINAL)
    // The window width the screen was last laid out for (a width change stands for rotation).
    Q_PROPERTY(double width READ width NOTIFY widthChanged FINAL)
    // The shared texts, for the views: bar buttons and the search field.
    Q_PROPERTY(QString okTitle READ okTitle CONSTANT FINAL)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT FINAL)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT FINAL)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT FINAL)
    // The names screen readers give the bar's picture-only buttons.
    Q_PROPERTY(QString menuTitle READ menuTitle CONSTANT FINAL)
    Q_PROPERTY(QString filterTitle READ filterTitle CONSTANT FINAL)
    Q_PROPERTY(QString reverseTitle READ reverseTitle CONSTANT FINAL)
    Q_PROPERTY(QString castTitle READ castTitle CONSTANT FINAL)

public:
    // The routing messages a screen answers while it is on display.
    enum class Route { Episode = 0x1, News = 0x2 };
    Q_DECLARE_FLAGS(Routes, Route)

    explicit Screen(const ScreenContext& context, QObject* parent = nullptr);
    ~Screen() override;

    [[nodiscard]] QString identifier() const { return m_identifier; }
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] AppPalette* palette() const { return m_palette; }
    [[nodiscard]] ImageLoader* images() const { return m_context.images; }
    [[nodiscard]] bool panGestureEnabled() const { return m_panGestureEnabled; }
    [[nodiscard]] bool onDisplay() const { return m_onDisplay; }
    [[nodiscard]] double width() const { return m_width; }
    // Windows at least this wide are laid out as on a tablet (larger tiles, sheets as popovers).
    static constexpr double kTabletWidth = 600;
    [[nodiscard]] bool wide() const { return m_width >= kTabletWidth; }
    [[nodiscard]] Routes routes() const { return m_routes; }
    [[nodiscard]] static QString okTitle() { return kOk; }
    [[nodiscard]] static QString cancelTitle() { return kCancel; }
    [[nodiscard]] static QString backTitle() { return kBack; }
    [[nodiscard]] static QString searchPlaceholder() { return kSearch; }
    [[nodiscard]] static QString menuTitle() { return kMenu; }
    [[nodiscard]] static QString filterTitle() { return kFilter; }
    [[nodiscard]] static QString reverseTitle() { return kReverse; }
    [[nodiscard]] static QString castTitle() { return kCast; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    // The QML file that shows this controller; it receives the controller as its typed
    // `required property <Class> controller`.
    [[nodiscard]] virtual QUrl viewUrl() const = 0;
    // A view of the screens' QML module by its path under the module, which keeps the folders
    // ("catalogue/HomeFeed.qml").
    [[nodiscard]] static QUrl viewAt(const QString& path);

    // Inputs are the writable properties a screen class declares itself (not those of Screen);
    // the ones declared REQUIRED must be given. `setInputs` writes them before the screen is
    // shown and refuses a name the screen does not declare or a missing required one: it then
    // writes nothing and gives the reason. The given map is kept for the recording shell.
    [[nodiscard]] virtual QStringList inputNames() const;
    [[nodiscard]] virtual QStringList requiredInputNames() const;
    [[nodiscard]] QString setInputs(const QVariantMap& inputs);
    [[nodiscard]] QVariantMap inputs() const { return m_inputs; }

    // Life cycle, called by the navigation stack (and directly by tests). `load` runs once;
    // `willAppear` loads first if needed.
    Q_INVOKABLE void load();
    Q_INVOKABLE void willAppear();
    Q_INVOKABLE void didAppear();
    Q_INVOKABLE void willDisappear();
    Q_INVOKABLE void didDisappear();
    Q_INVOKABLE void rotate(double width);

    // `connected`: the reachability snapshot at this moment.
    [[nodiscard]] bool connected() const;
    // `showalertWithTitle:message:`: one "موافق" button that only closes the alert.
    Q_INVOKABLE void showAlert(const QString& title, const QString& message);
    // The routed notifications, for the screens that listen (setRoutes): each opens the episode
    // or news screen on its own stack, through the navigation functions (Navigation.h).
    virtual void receiveEPNotification(const QVariantMap& /*info*/) { }
    virtual void receiveNewsNotification(const QVariantMap& /*info*/) { }

    // The menu button of front screens.
    Q_INVOKABLE void toggleMenu();

    // The services this screen was made with (a flow acting for the screen uses them too).
    [[nodiscard]] const ScreenContext& context() const { return m_context; }
    // The signed-in account's identifiers as the session stores them (empty when signed out).
    [[nodiscard]] requests::Account account() const;

    // Texts every screen shares.
    static const QString kOk; // "موافق"
    static const QString kCancel; // "إلغاء"
    static const QString kBack; // "رجوع"
    static const QString kSearch; // "بحث"
    static const QString kMenu; // "القائمة"
    static const QString kFilter; // "التصفية"
    static const QString kReverse; // "عكس الترتيب"
    static const QString kCast; // "العرض على جهاز"
    static const QString kNoConnection; // "لا يوجد اتصال بالانترنت"
    static const QString kConnectionError; // "خطأ في الاتصال"
    static const QString kTryAgain; // "حدث خطأ يرجى المحاولة مرة أخرى"
    static const QString kSignInFirst; // "يجب  تسجيل الدخول اولا" (two blanks after the first word)

signals:
    void titleChanged();
    void panGestureEnabledChanged();
    void onDisplayChanged();
    void widthChanged();

protected:
    // Hooks for the life cycle; the base class has already done its shared part when they run.
    virtual void onLoad() { }
    virtual void onWillAppear() { }
    virtual void onDidAppear() { }
    virtual void onWillDisappear() { }
    virtual void onDidDisappear() { }
    virtual void onRotate(double /*width*/) { }

    // Which routing messages this screen answers while on display (none by default).
    void setRoutes(Routes routes) { m_routes = routes; }
    // Attaches or detaches the drawer gesture as the `enableSlide` switch is now (didAppear does
    // it at each appearance; the settings screen also right after its switch changes).
    void refreshPanGesture();

    [[nodiscard]] Preferences& preferences() const { return *m_context.preferences; }
    [[nodiscard]] Shell& shell() const { return *m_context.shell; }
    [[nodiscard]] Api& api() const { return *m_context.api; }
    [[nodiscard]] ScreenFactory& factory() const { return *m_context.factory; }

private:
    friend class ScreenFactory;
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    void startListening();
    void stopListening();
    ScreenContext m_context;
    QString m_identifier;
    QString m_title;
    AppPalette* m_palette;
    QVariantMap m_inputs;
    Routes m_routes;
    bool m_loaded = false;
    bool m_onDisplay = false;
    bool m_listening = false;
    bool m_panGestureEnabled = true;
    double m_width = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Screen::Routes)
