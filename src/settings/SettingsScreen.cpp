/*
 * Feeds the settings table and account header, and carries out their taps. The view reads row
 * texts, switch names and switch states as parallel lists and reports taps by section and row
 * number, so list order and row constants must agree. Preferences are the source of truth: the
 * members cache them on load and on each appearance, and the changed signals make the view read
 * again. Account rows check sign-in, then connection, before handing over to the backup and
 * maintenance functions. Children mode is the one switch that needs a code before its change is
 * stored.
 */
#include "settings/SettingsScreen.h"

#include "account/AccountMaintenance.h"
#include "account/AccountSession.h"
#include "core/Config.h"
#include "core/DesktopSettings.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "library/WatchStateStore.h"
#include "platform/ImageLoader.h"
#include "settings/ChildrenCode.h"
#include "settings/LibraryBackup.h"
#include "ui/AppPalette.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"

#include <QJsonValue>
#include <QPointer>

#include <algorithm>

const QString SettingsScreen::kAccountHeader = QStringLiteral(" اعدادات الحساب");
const QString SettingsScreen::kOptionsHeader = QStringLiteral(" الخيارات");
const QString SettingsScreen::kOptionsFooter = QStringLiteral("النسخة 6.3");
const QString SettingsScreen::kWatchingHeader = QStringLiteral("خيارات المشاهدة وسطح المكتب");
const QString SettingsScreen::kAutoplayRow = QStringLiteral("التشغيل التلقائي للحلقة التالية");
const QString SettingsScreen::kCheckIntervalRow = QStringLiteral("البحث عن الحلقات الجديدة كل");
const QString SettingsScreen::kSignIn = QStringLiteral("تسجيل الدخول");
const QString SettingsScreen::kSignOut = QStringLiteral("تسجيل الخروج");
// The "%@" is a placeholder that updateLoginInformation replaces with the stored backup time; a
// new wording must keep it or the time is not shown.
const QString SettingsScreen::kLastBackup = QStringLiteral("اخر عملية حفظ منذ %@");
const QString SettingsScreen::kClearMarksQuestion
    = QStringLiteral("هل انت متأكد من حذف جميع الحلقات المؤشرة لجميع الانميات؟");
const QString SettingsScreen::kClearLastSeenQuestion
    = QStringLiteral("هل انت متأكد من حذف اخر المشاهدات؟");
const QString SettingsScreen::kShareText = QStringLiteral("تطبيق تافلورا لمشاهدة الانمي ");
const QString SettingsScreen::kCreateCodeTitle = QStringLiteral("انشاء رمز سري");
const QString SettingsScreen::kCreateCodeMessage
    = QStringLiteral("الرمز السري يستخدم في تفعيل والغاء تفعيل وضع مشاهدة الاطفال.");
const QString SettingsScreen::kCodePlaceholder = QStringLiteral("الرمز السري");
const QString SettingsScreen::kRepeatCodePlaceholder = QStringLiteral("اعادة الرمز السري");
const QString SettingsScreen::kCheckCodeTitle = QStringLiteral("الرمز السري");
const QString SettingsScreen::kCheckCodeMessage
    = QStringLiteral("يرجى ادخال الرمز السري الخاص بوضع مشاهدة الاطفال.");
const QString SettingsScreen::kCodesDiffer
    = QStringLiteral("الرمز السري الاول غير مطابق للرمز السري الثاني !");
const QString SettingsScreen::kWrongCode = QStringLiteral("الرمز السري غير صحيح!");

namespace {

// On wide windows a sheet points at the row it came from.
std::optional<Shell::Anchor> sheetAnchor(bool wide, QPointF viewCentre)
{
    if (!wide)
        return std::nullopt;
    return Shell::Anchor { viewCentre, Shell::Anchor::Arrow::Down };
}

// Section numbers as the view passes them to selectRow and rowHidden; they must follow the order
// in which the table shows its sections.
constexpr int kAccountSection = 0;
constexpr int kOptionsSection = 1;
constexpr int kWatchingSection = 2;

// A stored value as text: strings as they are, numbers in decimal (values copied from answers
// keep their JSON kind), anything else empty.
QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Fifteen significant digits keep whole numbers of up to fifteen digits out of exponent form:
    // 1234567 gives "1234567", where the default precision of six would give "1.23457e+06".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

// Without a handler a tap just closes the question, which suits a cancel that has nothing to undo.
// The children-mode cancels do pass one, because their switch has already moved.
Shell::Action action(const QString& title, Shell::Action::Style style, bool preferred,
    std::function<void(const QStringList&)> handler = {})
{
    return Shell::Action { title, style, preferred, std::move(handler) };
}

} // namespace

SettingsScreen::SettingsScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
    setTitle(QStringLiteral("الإعدادات"));
    // These two routes are the ones served by receiveEPNotification and receiveNewsNotification at
    // the end.
    setRoutes(Route::Episode | Route::News);
    connect(palette(), &AppPalette::changed, this, &SettingsScreen::tableChanged);
    // The account changes (name, picture) and a sign-in in the modal screen update the session
    // while this screen shows: the header follows at once.
    connect(&preferences(), &Preferences::changed, this, [this](const QStringList& keys) {
        // One change can carry several keys, so a single account key among them is enough to
        // refresh the header.
        const bool account = std::any_of(keys.begin(), keys.end(), [](const QString& key) {
            return std::find(PreferenceKeys::accountKeys.begin(), PreferenceKeys::accountKeys.end(), key)
                != PreferenceKeys::accountKeys.end();
        });
        // Account keys win when both kinds changed: updateLoginInformation ends with refreshTable,
        // so the layout is not missed. Before loading, account changes are passed over here, since
        // onWillAppear reads them anyway.
        if (account && isLoaded())
            updateLoginInformation();
        else if (keys.contains(QString(PreferenceKeys::settingsDic)))
            refreshTable();
    });
    // The desktop settings are optional. Without them nothing is connected, and the watching rows
    // fall back to default values.
    if (DesktopSettings* desktop = context.desktop) {
        connect(desktop, &DesktopSettings::mprisChanged, this, &SettingsScreen::watchingChanged);
        connect(desktop, &DesktopSettings::newEpisodeCheckChanged, this, &SettingsScreen::watchingChanged);
        connect(
            desktop, &DesktopSettings::checkIntervalMinutesChanged, this, &SettingsScreen::watchingChanged);
    }
}

QString SettingsScreen::intervalText(int minutes)
{
    // One and two hours have their own Arabic words, without a numeral. Other whole hours are
    // counted, so 180 gives "3 ساعات"; the rest stays in minutes, so 90 gives "90 دقيقة".
    switch (minutes) {
    case 60:
        return QStringLiteral("ساعة");
    case 120:
        return QStringLiteral("ساعتين");
    default:
        if (minutes % 60 == 0)
            return QStringLiteral("%1 ساعات").arg(minutes / 60);
        return QStringLiteral("%1 دقيقة").arg(minutes);
    }
}

void SettingsScreen::chooseCheckInterval(QPointF viewCentre)
{
    DesktopSettings* desktop = context().desktop;
    if (!desktop)
        return;
    // Cancel comes first, then one action per allowed interval in the order of kIntervals, with
    // the current interval marked as preferred.
    QList<Shell::Action> actions { action(kCancel, Shell::Action::Style::Cancel, false) };
    for (const int minutes : DesktopSettings::kIntervals) {
        // The sheet may be answered after the settings object is gone, so the handler holds a
        // guarded pointer and its own copy of the minutes. The row text then follows through
        // checkIntervalMinutesChanged, connected in the constructor.
        const QPointer<DesktopSettings> settings(desktop);
        actions.append(action(intervalText(minutes), Shell::Action::Style::Default,
            minutes == desktop->checkIntervalMinutes(), [settings, minutes](const QStringList&) {
                if (settings)
                    settings->setCheckIntervalMinutes(minutes);
            }));
    }
    shell().actionSheet(
        this, Shell::Sheet { kCheckIntervalRow, QString(), actions, sheetAnchor(wide(), viewCentre) });
}

QStringList SettingsScreen::watchingRows() const
{
    const DesktopSettings* desktop = context().desktop;
    // The section disappears only when both stores are missing. With one of them, all four rows
    // stay, so the row numbers keep their meaning.
    if (!context().watchState && !desktop)
        return {};
    const int interval = desktop ? desktop->checkIntervalMinutes() : DesktopSettings::kDefaultInterval;
    return { kAutoplayRow, QStringLiteral("التحكم بالتشغيل من سطح المكتب"), QStringLiteral("تنبيهات الحلقات الجديدة"),
        kCheckIntervalRow + QLatin1Char(' ') + intervalText(interval) };
}

QStringList SettingsScreen::watchingSwitches() const
{
    // One entry per row of watchingRows; the empty name marks the interval row, which opens a
    // sheet and has no switch.
    return { QStringLiteral("autoplaySwitch"), QStringLiteral("mprisSwitch"), QStringLiteral("newEpisodeCheckSwitch"),
        {} };
}

QList<bool> SettingsScreen::watchingSwitchStates() const
{
    const WatchStateStore* watchState = context().watchState;
    const DesktopSettings* desktop = context().desktop;
    // Same order as watchingSwitches. A missing store reads as off, and the last false just fills
    // the place of the interval row.
    return { watchState && watchState->autoplayNext(), desktop && desktop->mpris(),
        desktop && desktop->newEpisodeCheck(), false };
}

void SettingsScreen::switchWatchingRow(int row, bool on)
{
    WatchStateStore* watchState = context().watchState;
    DesktopSettings* desktop = context().desktop;
    if (row == AutoplayRow && watchState)
        watchState->setAutoplayNext(on);
    else if (row == MprisRow && desktop)
        desktop->setMpris(on);
    else if (row == NewEpisodeCheckRow && desktop)
        desktop->setNewEpisodeCheck(on);
    // Sent even when the store for the row is missing and nothing was written, so the view can
    // return the switch to its real state. The autoplay row depends on it, as the constructor
    // connects no signal of the watch-state store.
    emit watchingChanged();
}

QStringList SettingsScreen::accountRows() const
{
    // The order must match the values BackUp to ChangeUsername that accountAction switches on;
    // moving a text alone would start the wrong action.
    return { QStringLiteral("حفظ نسخة احتياطية"), QStringLiteral("استرجاع النسخة الاحتياطية"),
        QStringLiteral("تغيير كلمة المرور"), QStringLiteral("تغيير اسم المستخدم") };
}

QStringList SettingsScreen::optionRows() const
{
    return { QStringLiteral("الوضع الليلي"), QStringLiteral("تأشير الحلقات المشاهدة"),
        QStringLiteral("عرض التعليقات"), QStringLiteral("حذف جميع الحلقات المؤشرة"),
        QStringLiteral("حذف اخر المشاهدات"), QStringLiteral("فتح القائمة بالسحب"),
        QStringLiteral("وضع مشاهدة الاطفال"), QStringLiteral("إخفاء صور الحلقات"),
        QStringLiteral("مشاركة التطبيق") };
}

QStringList SettingsScreen::optionSwitches() const
{
    // Lines up with optionRows entry by entry: the empty names stand for the two clearing rows and
    // the share row, which are plain taps.
    return { QStringLiteral("darkModeSwitch"), QStringLiteral("seenSwitch"), QStringLiteral("commentsSwitch"),
        {}, {}, QStringLiteral("slideSwitch"), QStringLiteral("childSwitch"),
        QStringLiteral("hideImageSwitch"), {} };
}

QList<bool> SettingsScreen::optionSwitchStates() const
{
    // Same nine positions as optionRows; the three false values are fillers for the rows without a
    // switch.
    return { m_darkModeSwitch, m_seenSwitch, m_commentsSwitch, false, false, m_slideSwitch, m_childSwitch,
        m_hideImageSwitch, false };
}

QColor SettingsScreen::tableBackground() const
{
    // The platform's grouped-table grey in the light palette.
    return palette()->light() ? QColor(0xef, 0xef, 0xf4) : AppPalette::backgroundColor1();
}

bool SettingsScreen::rowHidden(int section, int row) const
{
    // Hidden rows remain in the lists, so the numbers of the others do not shift. selectRow and
    // switchRow both ask here first, so a hidden row cannot be triggered through them.
    return section == kOptionsSection && row >= kFirstHideableOptionRow && m_optionRowsHidden;
}

bool SettingsScreen::isLogin() const
{
    // The account rows need the account's identifiers, so this is a different test from
    // signedIn(), which decides between the sign-in and sign-out button.
    return preferences().signedInWithAccountId();
}

// ---- Life cycle -----------------------------------------------------------------------------

void SettingsScreen::onLoad()
{
    // The dark switch is read once here, and darkModeAction keeps it up to date afterwards;
    // readSwitches leaves it out.
    m_darkModeSwitch = !preferences().lightPalette();
    emit switchesChanged();
}

void SettingsScreen::onWillAppear()
{
    updateLoginInformation();
}

void SettingsScreen::onDidAppear()
{
    readSwitches();
}

void SettingsScreen::readSwitches()
{
    // Reads through the named preference questions, not the raw flags, because some flags are
    // stored the opposite way round from their switch.
    m_seenSwitch = preferences().recordsSeen();
    m_commentsSwitch = preferences().loadsComments();
    m_slideSwitch = preferences().slideGestureEnabled();
    m_childSwitch = preferences().childrenMode();
    m_hideImageSwitch = preferences().hidesImages();
    emit switchesChanged();
}

void SettingsScreen::refreshTable()
{
    const bool hidden = preferences().alternativeLayout();
    // This runs at each appearance and after many preference changes, so the table is rebuilt only
    // when the layout really differs.
    if (hidden != m_optionRowsHidden) {
        m_optionRowsHidden = hidden;
        emit tableChanged();
    }
}

void SettingsScreen::updateLoginInformation()
{
    const Preferences& store = preferences();
    m_username = textOf(store.read(PreferenceKeys::username));
    m_email = textOf(store.read(PreferenceKeys::email));
    // The constant is copied first because replace() changes the text in place. An account with no
    // backup yet gets a single blank.
    m_lastBackup = store.isSet(PreferenceKeys::lastBackupTime)
        ? QString(kLastBackup)
              .replace(QStringLiteral("%@"), textOf(store.read(PreferenceKeys::lastBackupTime)))
        : QStringLiteral(" ");
    const QString picture = store.readString(PreferenceKeys::profilePicture);
    m_userImage = picture.isEmpty() ? QUrl() : QUrl(picture);
    // The account picture may have been replaced at the same address since it was cached.
    if (images() && !m_userImage.isEmpty())
        images()->revalidate(m_userImage);
    const bool signedIn = store.signedIn();
    // loginLogout and tapPicture act on these two members and do not ask the preferences again, so
    // both must be set together with the header texts.
    m_loginLogoutAction = signedIn ? LoginLogoutAction::SignOut : LoginLogoutAction::SignIn;
    m_userImageTappable = signedIn;
    emit accountChanged();
    // The layout preference may have changed while another screen was showing, so it is checked
    // along with the account.
    refreshTable();
}

// ---- Row taps -------------------------------------------------------------------------------

void SettingsScreen::selectRow(int section, int row, QPointF viewCentre)
{
    if (rowHidden(section, row))
        return;
    if (section == kAccountSection && row >= BackUp && row <= ChangeUsername) {
        accountAction(row);
    } else if (section == kOptionsSection) {
        // The handlers below hold the library itself and not this screen, so a confirmed clearing
        // does not depend on the screen still being there. The library has to outlive the alert.
        const LibraryDatabase* library = context().library;
        switch (row) {
        case ClearMarksRow:
            confirmClearing(kClearMarksQuestion, [library] {
                if (library)
                    library->clearAllMarks();
            });
            break;
        case ClearLastSeenRow:
            confirmClearing(kClearLastSeenQuestion, [library] {
                if (library)
                    library->clearLastSeen();
            });
            break;
        case ShareRow:
            share(viewCentre);
            break;
        default:
            break; // the switch rows answer through their switches
        }
    } else if (section == kWatchingSection && row == CheckIntervalRow) {
        chooseCheckInterval(viewCentre);
    }
}

void SettingsScreen::accountAction(int row)
{
    // The account comes first: signed out and offline still reads "sign in first".
    if (!isLogin()) {
        showAlert(kSignInFirst, QString());
        return;
    }
    // libraryBackup relies on this check and on the one above: its own requests are sent with the
    // offline check switched off.
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    switch (row) {
    case BackUp:
        libraryBackup::backUp(*this);
        break;
    case Restore:
        libraryBackup::restore(*this);
        break;
    case ChangePassword:
        accountMaintenance::changePassword(*this);
        break;
    case ChangeUsername:
        accountMaintenance::changeUsername(*this);
        break;
    default:
        break;
    }
}

void SettingsScreen::confirmClearing(const QString& question, std::function<void()> clear)
{
    Shell::Alert alert;
    alert.message = question;
    // The clearing is moved into the OK handler, so it runs on that answer alone; cancel leaves
    // the library untouched.
    alert.actions = { action(kCancel, Shell::Action::Style::Cancel, false),
        action(kOk, Shell::Action::Style::Default, true,
            [clear = std::move(clear)](const QStringList&) { clear(); }) };
    shell().alert(alert);
}

void SettingsScreen::share(QPointF viewCentre)
{
    // Without a configuration the address is empty and the shared text ends after the line break
    // and blank.
    const QString store = context().config ? context().config->storeUrl() : QString();
    shell().share(this, kShareText + QStringLiteral("\n ") + store, sheetAnchor(wide(), viewCentre));
}

// ---- Account header -------------------------------------------------------------------------

void SettingsScreen::loginLogout()
{
    if (m_loginLogoutAction == LoginLogoutAction::SignIn)
        navigation::presentSignIn(*this);
    else
        signOut();
}

void SettingsScreen::signOut()
{
    accountSession::signOut(preferences());
    // Reads the header again at once, which turns the button back to sign-in and stops the picture
    // from being tappable.
    updateLoginInformation();
}

void SettingsScreen::tapPicture(QPointF centre)
{
    if (!m_userImageTappable)
        return;
    // Unlike the sheets above, the picture menu gets its anchor on narrow windows too, pointing up
    // at the picture.
    accountMaintenance::changePicture(*this, Shell::Anchor { centre, Shell::Anchor::Arrow::Up });
}

// ---- Switches -------------------------------------------------------------------------------

void SettingsScreen::switchRow(int row, bool on)
{
    if (rowHidden(kOptionsSection, row))
        return;
    switch (row) {
    case DarkModeRow:
        darkModeAction(on);
        break;
    case SeenRow:
        enableSeen(on);
        break;
    case CommentsRow:
        enableComments(on);
        break;
    case SlideRow:
        enableSlide(on);
        break;
    case ChildrenRow:
        enableChildernMode(on);
        break;
    case HideImageRow:
        hideImage(on);
        break;
    default:
        break;
    }
}

void SettingsScreen::darkModeAction(bool on)
{
    // Present means the light palette; every palette (this screen's included) repaints at once.
    preferences().setFlag(PreferenceKeys::enableDarkMode, !on);
    m_darkModeSwitch = on;
    emit switchesChanged();
}

void SettingsScreen::enableSeen(bool on)
{
    // Stored inverted: switching on passes false and switching off passes true. The slide and
    // dark-mode flags work the same way, while comments and hidden images are stored as the switch
    // shows them.
    preferences().setFlag(PreferenceKeys::enableSeen, !on);
    m_seenSwitch = on;
    emit switchesChanged();
}

void SettingsScreen::enableComments(bool on)
{
    preferences().setFlag(PreferenceKeys::enableComments, on);
    m_commentsSwitch = on;
    emit switchesChanged();
}

void SettingsScreen::enableSlide(bool on)
{
    preferences().setFlag(PreferenceKeys::enableSlide, !on);
    // Comes after the flag is written, so a refresh that reads the preference finds the new value.
    refreshPanGesture();
    m_slideSwitch = on;
    emit switchesChanged();
}

void SettingsScreen::hideImage(bool on)
{
    preferences().setFlag(PreferenceKeys::hideImage, on);
    m_hideImageSwitch = on;
    emit switchesChanged();
}

// ---- Children mode --------------------------------------------------------------------------

void SettingsScreen::enableChildernMode(bool on)
{
    // The switch shows where the finger put it until the code decides.
    m_childSwitch = on;
    emit switchesChanged();
    // What happens next depends on whether a code exists, not on `on`: the first use creates a
    // code, later uses ask for it.
    if (preferences().isSet(PreferenceKeys::ChildrenPassword))
        checkPasswordChildernMode();
    else
        setPasswordForChildernMode();
}

void SettingsScreen::showStoredChildrenMode()
{
    // Each way out of the two code questions ends here: cancel, wrong or differing codes, and
    // success. The switch then shows the stored mode, whatever the finger did.
    m_childSwitch = preferences().childrenMode();
    emit switchesChanged();
}

void SettingsScreen::setPasswordForChildernMode()
{
    // The alert can be answered after this screen has been destroyed; the guarded pointer turns
    // such an answer into nothing.
    const QPointer<SettingsScreen> self(this);
    Shell::Alert alert;
    alert.title = kCreateCodeTitle;
    alert.message = kCreateCodeMessage;
    // The order of the fields matters: the OK handler reads the code at position 0 and its
    // repetition at position 1.
    alert.fields = { Shell::Field { kCodePlaceholder, {}, true, false },
        Shell::Field { kRepeatCodePlaceholder, {}, true, false } };
    alert.actions = {
        action(kOk, Shell::Action::Style::Default, true,
            [self](const QStringList& fields) {
                if (self)
                    self->createChildrenCode(fields.value(0), fields.value(1));
            }),
        action(kCancel, Shell::Action::Style::Cancel, false,
            [self](const QStringList&) {
                if (self)
                    self->showStoredChildrenMode();
            }),
    };
    shell().alert(alert);
}

void SettingsScreen::createChildrenCode(const QString& first, const QString& second)
{
    // The comparison is exact, letter case and blanks included. When the texts differ, nothing is
    // stored and no code exists, so the next tap on the switch starts the creation again.
    if (first != second) {
        showStoredChildrenMode();
        showAlert(QString(), kCodesDiffer);
        return;
    }
    // An empty code is a code: two empty fields agree.
    preferences().apply({ { QString(PreferenceKeys::ChildrenPassword), childrenCode::seal(first) },
        { QString(PreferenceKeys::enableChildrenMode), false } });
    // The code and the mode went out in one apply(), so the switch is read back when both are in
    // place. The value false written for the mode means on here, as in toggleChildrenMode.
    showStoredChildrenMode();
}

void SettingsScreen::checkPasswordChildernMode()
{
    const QPointer<SettingsScreen> self(this);
    Shell::Alert alert;
    alert.title = kCheckCodeTitle;
    alert.message = kCheckCodeMessage;
    alert.fields = { Shell::Field { kCodePlaceholder, {}, true, false } };
    alert.actions = {
        action(kOk, Shell::Action::Style::Default, true,
            [self](const QStringList& fields) {
                if (self)
                    self->toggleChildrenMode(fields.value(0));
            }),
        action(kCancel, Shell::Action::Style::Cancel, false,
            [self](const QStringList&) {
                if (self)
                    self->showStoredChildrenMode();
            }),
    };
    shell().alert(alert);
}

void SettingsScreen::toggleChildrenMode(const QString& typed)
{
    // The stored code may be a JSON number, so it is turned into text before comparing: 1234
    // becomes "1234" and can match what was typed.
    const QString stored = textOf(preferences().read(PreferenceKeys::ChildrenPassword));
    // This check must come before any sealing, because the new seal is made from the typed text; a
    // wrong text would otherwise replace the code.
    if (!childrenCode::matches(stored, typed)) {
        showStoredChildrenMode();
        showAlert(QString(), kWrongCode);
        return;
    }
    std::vector<Preferences::Change> changes;
    // The stored mode is flipped, whatever position the switch shows. Turning on writes false and
    // turning off writes Undefined, so the value must not be read as a plain yes or no. The code
    // itself is kept when the mode goes off, and the next switch asks for the same one.
    changes.push_back({ QString(PreferenceKeys::enableChildrenMode),
        preferences().childrenMode() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(false) });
    // A code kept in clear by an earlier version is sealed now that it has been typed.
    if (!childrenCode::isSealed(stored))
        changes.push_back({ QString(PreferenceKeys::ChildrenPassword), childrenCode::seal(typed) });
    // The mode and a possible new seal are applied as one batch, so listeners are not handed a
    // half-made change by this method.
    preferences().apply(changes);
    showStoredChildrenMode();
}

// ---- Routed notifications -------------------------------------------------------------------

void SettingsScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void SettingsScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}
