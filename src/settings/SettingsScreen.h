#pragma once

#include "ui/Screen.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The settings screen ("الإعدادات"): the account header, the account actions (section 0: back
// up, restore, change the password, change the name) and the options (section 1: six switches
// that write preferences, the two clearing actions of the library, sharing the app), then the
// watching and desktop options (section 2: playing the next episode by itself, kept in the watch
// state; the media-player interface, the new-episode check and how often it runs, kept in the
// desktop settings; both apart from the preferences).
//
// The table is fixed: the view lays out the rows once and reports taps by section and row. Every
// switch state is read back from the preferences (the dark-mode one when the screen loads, the
// others each time it has appeared) and every switch writes its preference at once.
class SettingsScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    // The account header, refreshed by updateLoginInformation.
    Q_PROPERTY(QString lblUsername READ lblUsername NOTIFY accountChanged FINAL)
    Q_PROPERTY(QString lblUserEmail READ lblUserEmail NOTIFY accountChanged FINAL)
    Q_PROPERTY(QString lblLastBackup READ lblLastBackup NOTIFY accountChanged FINAL)
    // The title of the sign-in/sign-out button.
    Q_PROPERTY(QString loginLogoutButton READ loginLogoutButton NOTIFY accountChanged FINAL)
    // The account picture's name for screen readers (it opens the picture choice).
    Q_PROPERTY(QString pictureTitle READ pictureTitle CONSTANT FINAL)
    // The account picture's address; empty shows "user.png".
    Q_PROPERTY(QUrl userImage READ userImage NOTIFY accountChanged FINAL)
    // The picture takes taps only while signed in.
    Q_PROPERTY(bool userImageTappable READ userImageTappable NOTIFY accountChanged FINAL)

    // The six switches as the user sees them.
    Q_PROPERTY(bool darkModeSwitch READ darkModeSwitch NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool seenSwitch READ seenSwitch NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool commentsSwitch READ commentsSwitch NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool slideSwitch READ slideSwitch NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool childSwitch READ childSwitch NOTIFY switchesChanged FINAL)
    Q_PROPERTY(bool hideImageSwitch READ hideImageSwitch NOTIFY switchesChanged FINAL)

    // Rows 2 to 8 of the options fold away in the alternative layout.
    Q_PROPERTY(bool optionRowsHidden READ optionRowsHidden NOTIFY tableChanged FINAL)
    Q_PROPERTY(int firstHideableOptionRow READ firstHideableOptionRow CONSTANT FINAL)
    // Per options row: the name of its switch (empty for the other rows) and the switch's state.
    Q_PROPERTY(QStringList optionSwitches READ optionSwitches CONSTANT FINAL)
    Q_PROPERTY(QList<bool> optionSwitchStates READ optionSwitchStates NOTIFY switchesChanged FINAL)

    // Section 2, the watching and desktop options: per row its label, the name of its switch
    // (empty for the interval row, which opens a choice) and the switch's state.
    Q_PROPERTY(QString watchingHeader READ watchingHeader CONSTANT FINAL)
    Q_PROPERTY(QStringList watchingRows READ watchingRows NOTIFY watchingChanged FINAL)
    Q_PROPERTY(QStringList watchingSwitches READ watchingSwitches CONSTANT FINAL)
    Q_PROPERTY(QList<bool> watchingSwitchStates READ watchingSwitchStates NOTIFY watchingChanged FINAL)

    // Texts of the fixed table.
    Q_PROPERTY(QString accountHeader READ accountHeader CONSTANT FINAL)
    Q_PROPERTY(QString optionsHeader READ optionsHeader CONSTANT FINAL)
    Q_PROPERTY(QString optionsFooter READ optionsFooter CONSTANT FINAL)
    Q_PROPERTY(QStringList accountRows READ accountRows CONSTANT FINAL)
    Q_PROPERTY(QStringList optionRows READ optionRows CONSTANT FINAL)
    // The table's background: the palette's in the dark, the grouped-table grey in the light.
    Q_PROPERTY(QColor tableBackground READ tableBackground NOTIFY tableChanged FINAL)

public:
    explicit SettingsScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QUrl viewUrl() const override { return viewAt(QStringLiteral("settings/Settings.qml")); }

    [[nodiscard]] QString lblUsername() const { return m_username; }
    [[nodiscard]] QString lblUserEmail() const { return m_email; }
    [[nodiscard]] QString lblLastBackup() const { return m_lastBackup; }
    [[nodiscard]] static QString pictureTitle() { return QStringLiteral("تغيير الصورة"); }
    [[nodiscard]] QString loginLogoutButton() const
    {
        return m_loginLogoutAction == LoginLogoutAction::SignOut ? kSignOut : kSignIn;
    }
    [[nodiscard]] QUrl userImage() const { return m_userImage; }
    [[nodiscard]] bool userImageTappable() const { return m_userImageTappable; }

    [[nodiscard]] bool darkModeSwitch() const { return m_darkModeSwitch; }
    [[nodiscard]] bool seenSwitch() const { return m_seenSwitch; }
    [[nodiscard]] bool commentsSwitch() const { return m_commentsSwitch; }
    [[nodiscard]] bool slideSwitch() const { return m_slideSwitch; }
    [[nodiscard]] bool childSwitch() const { return m_childSwitch; }
    [[nodiscard]] bool hideImageSwitch() const { return m_hideImageSwitch; }

    [[nodiscard]] bool optionRowsHidden() const { return m_optionRowsHidden; }
    [[nodiscard]] bool rowHidden(int section, int row) const;
    [[nodiscard]] static int firstHideableOptionRow() { return kFirstHideableOptionRow; }

    [[nodiscard]] QString accountHeader() const { return kAccountHeader; }
    [[nodiscard]] QString optionsHeader() const { return kOptionsHeader; }
    [[nodiscard]] QString optionsFooter() const { return kOptionsFooter; }
    [[nodiscard]] QStringList accountRows() const;
    [[nodiscard]] QStringList optionRows() const;
    [[nodiscard]] QStringList optionSwitches() const;
    [[nodiscard]] QList<bool> optionSwitchStates() const;
    [[nodiscard]] QColor tableBackground() const;
    [[nodiscard]] QString watchingHeader() const { return kWatchingHeader; }
    [[nodiscard]] QStringList watchingRows() const;
    [[nodiscard]] QStringList watchingSwitches() const;
    [[nodiscard]] QList<bool> watchingSwitchStates() const;

    // `isLogin`: signed in with an account id.
    [[nodiscard]] bool isLogin() const;
    // Refreshes the account header from the preferences.
    void updateLoginInformation();

    // A row tap. `viewCentre` is the centre of the screen's view (where the share sheet points
    // on wide windows).
    Q_INVOKABLE void selectRow(int section, int row, QPointF viewCentre = {});
    // The sign-in/sign-out button.
    Q_INVOKABLE void loginLogout();
    // A tap on the account picture; `centre` is the picture's centre in the view.
    Q_INVOKABLE void tapPicture(QPointF centre);

    // A switch of the options section moved to `on`: its action below.
    Q_INVOKABLE void switchRow(int row, bool on);
    // The switches' actions, each with the state the user moved the switch to.
    Q_INVOKABLE void darkModeAction(bool on);
    Q_INVOKABLE void enableSeen(bool on);
    Q_INVOKABLE void enableComments(bool on);
    Q_INVOKABLE void enableSlide(bool on);
    Q_INVOKABLE void enableChildernMode(bool on);
    Q_INVOKABLE void hideImage(bool on);
    // A switch of the watching and desktop section moved to `on`.
    Q_INVOKABLE void switchWatchingRow(int row, bool on);

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

    // Rows of the fixed table.
    enum AccountRow { BackUp = 0, Restore = 1, ChangePassword = 2, ChangeUsername = 3 };
    enum OptionRow {
        DarkModeRow = 0,
        SeenRow = 1,
        CommentsRow = 2,
        ClearMarksRow = 3,
        ClearLastSeenRow = 4,
        SlideRow = 5,
        ChildrenRow = 6,
        HideImageRow = 7,
        ShareRow = 8,
    };
    enum WatchingRow { AutoplayRow = 0, MprisRow = 1, NewEpisodeCheckRow = 2, CheckIntervalRow = 3 };
    // Options rows from this one on fold away in the alternative layout.
    static constexpr int kFirstHideableOptionRow = 2;

    static const QString kAccountHeader; // " اعدادات الحساب"
    static const QString kOptionsHeader; // " الخيارات"
    static const QString kOptionsFooter; // "النسخة 6.3"
    static const QString kWatchingHeader; // "خيارات المشاهدة وسطح المكتب"
    static const QString kAutoplayRow; // "التشغيل التلقائي للحلقة التالية"
    // "البحث عن الحلقات الجديدة كل" and the interval's words ("30 دقيقة", "ساعة"...).
    static const QString kCheckIntervalRow;
    [[nodiscard]] static QString intervalText(int minutes);
    static const QString kSignIn; // "تسجيل الدخول"
    static const QString kSignOut; // "تسجيل الخروج"
    static const QString kLastBackup; // "اخر عملية حفظ منذ %@"
    static const QString kClearMarksQuestion;
    static const QString kClearLastSeenQuestion;
    static const QString kShareText; // "تطبيق تافلورا لمشاهدة الانمي " (the store link follows)
    // Children mode.
    static const QString kCreateCodeTitle;
    static const QString kCreateCodeMessage;
    static const QString kCodePlaceholder;
    static const QString kRepeatCodePlaceholder;
    static const QString kCheckCodeTitle;
    static const QString kCheckCodeMessage;
    static const QString kCodesDiffer;
    static const QString kWrongCode;

signals:
    void accountChanged();
    void switchesChanged();
    void tableChanged();
    void watchingChanged();

protected:
    void onLoad() override;
    void onWillAppear() override;
    void onDidAppear() override;

private:
    void readSwitches();
    void refreshTable();
    void accountAction(int row);
    void confirmClearing(const QString& question, std::function<void()> clear);
    void share(QPointF viewCentre);
    // The choice of how often the new-episode check runs.
    void chooseCheckInterval(QPointF viewCentre);
    void signOut();
    // Children mode: a new code typed twice, or the stored code once.
    void setPasswordForChildernMode();
    void checkPasswordChildernMode();
    void createChildrenCode(const QString& first, const QString& second);
    void toggleChildrenMode(const QString& typed);
    // The children switch back to what the store says.
    void showStoredChildrenMode();

    QString m_username;
    QString m_email;
    QString m_lastBackup = QStringLiteral(" ");
    // What the account header's button does, as its title says: set with the header, so a tap
    // acts on what the user read even if the session changed since.
    enum class LoginLogoutAction { SignIn, SignOut };
    LoginLogoutAction m_loginLogoutAction = LoginLogoutAction::SignIn;
    QUrl m_userImage;
    bool m_userImageTappable = false;

    bool m_darkModeSwitch = true;
    bool m_seenSwitch = true;
    bool m_commentsSwitch = false;
    bool m_slideSwitch = true;
    bool m_childSwitch = false;
    bool m_hideImageSwitch = false;

    bool m_optionRowsHidden = false;
};
