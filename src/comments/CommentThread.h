#pragma once

#include "protocol/Api.h"
#include "protocol/Request.h"
#include "ui/WaitedRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class JsonListModel;
class Screen;
class Shell;

// The comments of one episode or of one whole title, as a screen shows them under its header:
// the pages loaded so far (20 a page, in the order the user picked), the message shown while
// there are none, the order sheet and the rules, the comment bar's draft and every action on a
// comment (write, edit, delete, report, like, dislike). The episode screen and the title screen
// with comments each own one; the kind decides the commands and which row controls exist.
//
// Everything the user sees goes through the owning screen's shell; requests go in the name of
// the account stored at the moment of each action.
class CommentThread final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommentThread)
    QML_ELEMENT
    QML_UNCREATABLE("A comment thread belongs to a screen")
    Q_MOC_INCLUDE("ui/JsonListModel.h")

    // The comment records loaded so far, in server order.
    Q_PROPERTY(JsonListModel* jsonData READ jsonData CONSTANT FINAL)
    // The comment-area message, shown in the one row there is while `jsonData` is empty.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int offs READ offs NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool reachEndOfItems READ reachEndOfItems NOTIFY pagingChanged FINAL)
    Q_PROPERTY(int orderCommentsBy READ orderCommentsBy NOTIFY pagingChanged FINAL)
    // Episode threads offer report on every comment and edit and delete on one's own; a title's
    // thread offers like and dislike only.
    Q_PROPERTY(bool episodeControls READ episodeControls CONSTANT FINAL)
    // The signed-in account's id (empty when signed out): a comment with this `userID` is one's own.
    Q_PROPERTY(QString accountId READ accountId NOTIFY accountIdChanged FINAL)
    Q_PROPERTY(QString commentsTitle READ commentsTitle CONSTANT FINAL)
    // A comment's actions.
    Q_PROPERTY(QString likeTitle READ likeTitle CONSTANT FINAL)
    Q_PROPERTY(QString dislikeTitle READ dislikeTitle CONSTANT FINAL)
    Q_PROPERTY(QString reportTitle READ reportTitle CONSTANT FINAL)
    Q_PROPERTY(QString editTitle READ editTitle CONSTANT FINAL)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT FINAL)
    // The comment bar: shown while the screen is on display and offers writing; the send button
    // follows the draft's length.
    Q_PROPERTY(bool barShown READ barShown NOTIFY barChanged FINAL)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY barChanged FINAL)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT FINAL)
    // The names screen readers give the picture-only buttons: order, rules, send.
    Q_PROPERTY(QString orderTitle READ orderTitle CONSTANT FINAL)
    Q_PROPERTY(QString rulesTitle READ rulesTitle CONSTANT FINAL)
    Q_PROPERTY(QString sendTitle READ sendTitle CONSTANT FINAL)
    // Where the order sheet points on wide windows: this far down plus 100 (the screen's header
    // panel height, kept up to date by the view).
    Q_PROPERTY(double headerPanelHeight READ headerPanelHeight WRITE setHeaderPanelHeight NOTIFY
            headerPanelHeightChanged FINAL)

public:
    enum class Kind { Episode, Anime };

    // What the requests name: the episode (or title) id, and the names a new or edited comment
    // carries. `epName` is only sent for an episode.
    struct Target {
        QString id;
        QString animeName;
        QString epName;
    };

    CommentThread(Screen& owner, Kind kind, QObject* parent = nullptr);
    ~CommentThread() override;

    void setTarget(const Target& target) { m_target = target; }
    [[nodiscard]] Kind kind() const { return m_kind; }

    [[nodiscard]] JsonListModel* jsonData() const { return m_jsonData; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] int offs() const { return m_offs; }
    [[nodiscard]] bool reachEndOfItems() const { return m_reachEndOfItems; }
    [[nodiscard]] int orderCommentsBy() const { return m_orderCommentsBy; }
    [[nodiscard]] bool episodeControls() const { return m_kind == Kind::Episode; }
    [[nodiscard]] QString accountId() const { return m_accountId; }
    [[nodiscard]] static QString commentsTitle();
    [[nodiscard]] static QString likeTitle();
    [[nodiscard]] static QString dislikeTitle();
    [[nodiscard]] static QString reportTitle();
    [[nodiscard]] static QString editTitle();
    [[nodiscard]] static QString deleteTitle();
    [[nodiscard]] static QString orderTitle() { return kOrderTitle.trimmed(); }
    [[nodiscard]] static QString rulesTitle();
    [[nodiscard]] static QString sendTitle();
    [[nodiscard]] bool barShown() const { return m_barShown; }
    [[nodiscard]] bool sendEnabled() const { return m_sendEnabled; }
    [[nodiscard]] static QString placeholder();
    [[nodiscard]] QString draft() const { return m_draft; }
    [[nodiscard]] double headerPanelHeight() const { return m_headerPanelHeight; }
    void setHeaderPanelHeight(double height);

    // Whether a comment with `userID` is the signed-in account's (the view passes `accountId`
    // so its binding follows sign-in and sign-out).
    Q_INVOKABLE static bool isOwn(const QString& accountId, const QString& userID);
    // The comment text is red when the integer value of `isAdmin` is 1.
    Q_INVOKABLE static bool isAdmin(const QString& isAdmin);

    // ---- Loading ------------------------------------------------------------------------
    // The first page, replacing the list.
    Q_INVOKABLE void getComments();
    // A further page at `offset`, appended.
    void getCommentsWithOffset(int offset);
    // A comment row is being built for display: the third row from the end asks for the next
    // page (again each time it is built, until a short page ends the thread).
    Q_INVOKABLE void rowBuilt(int row);
    // Applies a further page's answer (what the request's success does): the records appended
    // without a reset, the end flag set by a short page. Gives how many were appended.
    int appendPage(const QJsonObject& answer);
    // The order sheet; an order empties the list and loads it again from the start.
    Q_INVOKABLE void handleFilterButton();
    // The comment rules, as an alert.
    Q_INVOKABLE void handleInfoButton();

    // ---- Comment bar ----------------------------------------------------------------------
    // Built when the screen is about to appear (if it offers writing), removed when it is about
    // to disappear; an unsent draft goes with it.
    void showBar();
    void removeBar();
    // The text box changed to `text` (the user's typing). The first change ever also shows the
    // rules.
    Q_INVOKABLE void editDraft(const QString& text);
    // Puts `text` into the box as if typed, without the rules (emptying it after sending; the
    // tour shows a comment being written).
    void replaceDraft(const QString& text);
    // The send button.
    Q_INVOKABLE void addComment();

    // ---- Actions on a comment (by row) -------------------------------------------------
    Q_INVOKABLE void likeBtnClicked(int row);
    Q_INVOKABLE void dislikeBtnClicked(int row);
    Q_INVOKABLE void handleEditCommentsButton(int row);
    // Asks first; the confirmation runs handleDeleteComents / handleReport.
    Q_INVOKABLE void handleDeleteComentsButton(int row);
    void handleDeleteComents(int row);
    Q_INVOKABLE void handleReportButton(int row);
    void handleReport(int row);

    static constexpr int kPageSize = 20;
    static constexpr int kMinCommentLength = 3;

    static const QString kLoadingComments; // "جاري تحميل التعليقات"
    static const QString kNoComments; // "لاتوجد تعليقات"
    static const QString kNoConnectionStatus; // "لايوجد اتصال"
    static const QString kLastCommentDeleted; // "لا توجد تعليقات."
    static const QString kOrderTitle; // "عرض التعليقات حسب "
    static const QString kEditTitle; // "تعديل التعليق"
    static const QString kDeleteQuestion;
    static const QString kReportQuestion;
    static const QString kOwnLike; // "لايمكن عمل اعجاب لتعليقك"
    static const QString kOwnDislike; // "لايمكن عمل عدم اعجاب لتعليقك"
    static const QString kCardTryAgain; // "حدث خطأ يرجى المحاولة مرة اخرى."

signals:
    void statusChanged();
    void pagingChanged();
    void accountIdChanged();
    void barChanged();
    void headerPanelHeightChanged();
    // The box is to show `text` instead of what it holds (emptied after sending, or when the bar
    // goes away).
    void draftReplaced(const QString& text);
    // The list is to show its first row (after a new comment).
    void scrollToTop();

private:
    struct Outcome {
        QString status;
        QString title;
        QString message;
    };
    enum class Vote { Like, Dislike };

    [[nodiscard]] requests::Request pageRequest(int offset) const;
    // Sends `request` as a waited request of the owning screen (the overlay only when
    // `overlay`); a failure is told as `failure` says.
    void send(const requests::Request& request, bool overlay, Api::JsonHandler done,
        waited::Failure failure = waited::Silent {});
    // The shared checks of the actions: false (after its alert) when offline or signed out.
    bool checkConnection();
    bool checkSignedIn();
    // The comment at `row` and its id (empty when there is none).
    [[nodiscard]] QString commentId(int row) const;
    [[nodiscard]] bool ownComment(const QJsonObject& comment) const;
    // Where the comment with `id` is now (-1 when it is gone): answers come back by id, so a
    // list changed meanwhile never has the wrong row edited.
    [[nodiscard]] int rowOf(const QString& id) const;
    [[nodiscard]] static Outcome outcome(const QJsonObject& answer);
    void vote(int row, Vote vote);
    void chooseOrder(int order);
    void restartPaging(int order);
    void confirm(const QString& question, std::function<void()> then);
    void card(const QString& title, const QString& text, bool success);
    void setStatus(const QString& status);
    void setSendEnabled(bool enabled);
    void readAccount();

    Screen& m_owner;
    // Taken at construction: the thread goes as a child of its screen, when the screen is no
    // longer whole enough to ask.
    QPointer<Shell> m_shell;
    Kind m_kind;
    Target m_target;
    JsonListModel* m_jsonData;
    QString m_status;
    int m_offs = 0;
    bool m_reachEndOfItems = false;
    int m_orderCommentsBy = 3;
    // Raised by every first-page load: the answers of an earlier one (another order) are dropped.
    int m_generation = 0;
    QString m_accountId;
    bool m_barShown = false;
    bool m_sendEnabled = false;
    QString m_draft;
    double m_headerPanelHeight = 0;
};
