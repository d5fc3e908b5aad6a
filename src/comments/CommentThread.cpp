/*
 * Loads a thread page by page into a list model and carries out the actions on its comments. An
 * action on a comment goes from its row to its id, through connection and sign-in checks, to
 * send(); an answer that changes a comment finds the row again by id, as the list may have changed
 * meanwhile. Other than for votes, outcome() reduces an action's answer to a status and its texts,
 * which decide what follows. A first-page load raises `m_generation`, which further pages only
 * read, so answers meant for a replaced list are dropped.
 */
#include "comments/CommentThread.h"

#include "core/Blanks.h"
#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "protocol/AnswerReader.h"
#include "protocol/CommunityRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Screen.h"
#include "ui/Shell.h"

const QString CommentThread::kLoadingComments = QStringLiteral("جاري تحميل التعليقات");
const QString CommentThread::kNoComments = QStringLiteral("لاتوجد تعليقات");
const QString CommentThread::kNoConnectionStatus = QStringLiteral("لايوجد اتصال");
// Set when a delete empties the list; kNoComments is for a load that finds nothing. The two texts
// differ, so they are not interchangeable.
const QString CommentThread::kLastCommentDeleted = QStringLiteral("لا توجد تعليقات.");
// The trailing space is part of the sheet's title; orderTitle() trims it for screen readers.
const QString CommentThread::kOrderTitle = QStringLiteral("عرض التعليقات حسب ");
const QString CommentThread::kEditTitle = QStringLiteral("تعديل التعليق");
const QString CommentThread::kDeleteQuestion = QStringLiteral("هل انت متأكد من انك تريد حذف هذا التعليق؟");
const QString CommentThread::kReportQuestion
    = QStringLiteral("هل انت متأكد من انك تريد عمل تبليغ لهذا التعليق؟");
const QString CommentThread::kOwnLike = QStringLiteral("لايمكن عمل اعجاب لتعليقك");
const QString CommentThread::kOwnDislike = QStringLiteral("لايمكن عمل عدم اعجاب لتعليقك");
const QString CommentThread::kCardTryAgain = QStringLiteral("حدث خطأ يرجى المحاولة مرة اخرى.");

namespace {

// The record keys the rows show (and `id`, which every action sends).
const QStringList kCommentKeys { QStringLiteral("id"), QStringLiteral("userID"), QStringLiteral("username"),
    QStringLiteral("content"), QStringLiteral("time"), QStringLiteral("likes"), QStringLiteral("dislikes"),
    QStringLiteral("isAdmin"), QStringLiteral("profilePicture") };

// The order sheet's choices, in the sheet's order, with the `orderBy` each sends.
struct Order {
    // A plain UTF-16 pointer rather than a QString, so that the table can be constexpr;
    // handleFilterButton() makes the QString.
    const char16_t* title;
    int value;
};
constexpr Order kOrders[] { { u"الأكثر إعجاب", 1 }, { u"الأقدم", 2 }, { u"الأحدث", 3 } };
// Must stay equal to the value of the last entry in `kOrders`, and matches the initial
// `m_orderCommentsBy`.
constexpr int kNewestFirst = 3;
// The order sheet points this far below the header panel on wide windows.
constexpr double kSheetAnchorBelowHeader = 100;

// A status is compared as text. Callers treat one that is neither of these two, such as the empty
// text of a missing field, as no verdict.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

} // namespace

CommentThread::CommentThread(Screen& owner, Kind kind, QObject* parent)
    : QObject(parent)
    , m_owner(owner)
    , m_shell(owner.context().shell)
    , m_kind(kind)
    , m_jsonData(new JsonListModel(kCommentKeys, this))
{
    // Read once before connecting, so the account id is right from the start and not only after
    // the first preference change.
    readAccount();
    if (Preferences* preferences = m_owner.context().preferences) {
        connect(preferences, &Preferences::changed, this, [this](const QStringList& keys) {
            if (keys.contains(QString(PreferenceKeys::userid))
                || keys.contains(QString(PreferenceKeys::Login)))
                readAccount();
        });
    }
}

CommentThread::~CommentThread()
{
    // Progress is hidden under the same pointer that send() gives as the request's owner.
    // `m_shell` is null if the shell was destroyed first.
    if (m_shell)
        m_shell->hideProgress(this);
}

QString CommentThread::commentsTitle()
{
    return QStringLiteral("التعليقات");
}

QString CommentThread::placeholder()
{
    return QStringLiteral("تعليق");
}

QString CommentThread::rulesTitle()
{
    return QStringLiteral("قوانين التعليقات");
}

QString CommentThread::sendTitle()
{
    return QStringLiteral("إرسال");
}

QString CommentThread::likeTitle()
{
    return QStringLiteral("إعجاب");
}

QString CommentThread::dislikeTitle()
{
    return QStringLiteral("عدم إعجاب");
}

QString CommentThread::reportTitle()
{
    return QStringLiteral("تبليغ");
}

QString CommentThread::editTitle()
{
    return QStringLiteral("تعديل");
}

QString CommentThread::deleteTitle()
{
    return QStringLiteral("حذف");
}

void CommentThread::setHeaderPanelHeight(double height)
{
    // An unchanged height emits nothing, so a view that both writes and reads the property does
    // not set off a loop.
    if (height == m_headerPanelHeight)
        return;
    m_headerPanelHeight = height;
    emit headerPanelHeightChanged();
}

bool CommentThread::isOwn(const QString& accountId, const QString& userID)
{
    // The empty check matters when signed out: without it, an empty account id would equal the
    // empty `userID` of a comment that has none, and that comment would pass as one's own.
    return !accountId.isEmpty() && accountId == userID;
}

bool CommentThread::isAdmin(const QString& isAdmin)
{
    // The integer the text starts with (after blanks and a sign), as a number reader takes it:
    // "1", " 1" and "1.0" are 1; "", "0" and "x1" are not.
    qsizetype i = 0;
    while (i < isAdmin.size() && (blanks::isBlank(isAdmin.at(i)) || isAdmin.at(i) == u'\n'))
        ++i;
    // Only a plus is skipped. A minus stays in place and fails the last test, so "-1" is not taken
    // for 1.
    if (i < isAdmin.size() && isAdmin.at(i) == u'+')
        ++i;
    // Leading zeros do not change the value: "+001" stops at the 1 and counts, while "00" runs off
    // the end and does not.
    while (i < isAdmin.size() && isAdmin.at(i) == u'0')
        ++i;
    // The 1 has to be the whole integer: "12" fails because a digit follows, "1.0" passes because
    // a point does.
    return i < isAdmin.size() && isAdmin.at(i) == u'1'
        && (i + 1 == isAdmin.size() || !isAdmin.at(i + 1).isDigit());
}

// ---- Loading --------------------------------------------------------------------------------

requests::Request CommentThread::pageRequest(int offset) const
{
    // The offset counts comments, not pages: 0, 20, 40. Target and order are read at this moment,
    // so both must be set before a load starts.
    return m_kind == Kind::Episode ? requests::getComments(m_target.id, m_orderCommentsBy, offset)
                                   : requests::getAnimeComments(m_target.id, m_orderCommentsBy, offset);
}

void CommentThread::getComments()
{
    // Raised before the connection check, so that even an offline attempt invalidates an earlier
    // load; its late answer cannot fill the list behind the offline message. Offset and end flag
    // are left alone here: restartPaging() resets them before calling.
    const int generation = ++m_generation;
    if (!m_owner.connected()) {
        m_owner.showAlert(Screen::kNoConnection, QString());
        setStatus(kNoConnectionStatus);
        return;
    }
    setStatus(kLoadingComments);
    send(pageRequest(0), false, [this, generation](const QJsonObject& answer) {
        if (generation != m_generation)
            return;
        // The old rows stay until this point unless the caller cleared them. The loading text is
        // left in `m_status` when records arrive, which does not show, since the status is for an
        // empty list only.
        m_jsonData->replace(answer::records(answer, QStringLiteral("result")));
        if (m_jsonData->isEmpty())
            setStatus(kNoComments);
    });
}

void CommentThread::getCommentsWithOffset(int offset)
{
    if (!m_owner.connected()) {
        m_owner.showAlert(Screen::kNoConnection, QString());
        return;
    }
    // Read, not raised: a further page belongs to the list now loaded, and is dropped if a new
    // first-page load starts before it arrives.
    const int generation = m_generation;
    send(pageRequest(offset), false, [this, generation](const QJsonObject& answer) {
        if (generation == m_generation)
            appendPage(answer);
    });
}

int CommentThread::appendPage(const QJsonObject& answer)
{
    // A page that is not a list is an empty page: it ends the thread rather than asking again.
    const QJsonArray page = answer::records(answer, QStringLiteral("result"));
    m_jsonData->append(page);
    // A full page leaves the thread open, so 40 comments take a third, empty page to end it.
    // Testing the flag keeps the signal to one even if several short pages arrive.
    if (page.size() < kPageSize && !m_reachEndOfItems) {
        m_reachEndOfItems = true;
        emit pagingChanged();
    }
    return int(page.size());
}

void CommentThread::rowBuilt(int row)
{
    // With 20 rows loaded, row 17 asks for the next page. With one or two rows the wanted index is
    // negative, so no row asks.
    if (m_reachEndOfItems || row != m_jsonData->count() - 3)
        return;
    // The offset moves on when the page is asked for, whatever becomes of the request.
    m_offs += kPageSize;
    emit pagingChanged();
    getCommentsWithOffset(m_offs);
}

void CommentThread::handleFilterButton()
{
    Shell::Sheet sheet;
    sheet.title = kOrderTitle;
    sheet.actions.append(Shell::Action { Screen::kCancel, Shell::Action::Style::Cancel, false, {} });
    for (const Order& order : kOrders) {
        // The value is copied into the handler, which runs after this loop has ended.
        sheet.actions.append(Shell::Action { QString::fromUtf16(order.title), Shell::Action::Style::Default,
            false, [this, value = order.value](const QStringList&) { chooseOrder(value); } });
    }
    // A header panel 200 high puts the anchor at 300. On other windows the sheet is left without
    // an anchor.
    if (m_owner.wide())
        sheet.anchor = Shell::Anchor { QPointF(0, m_headerPanelHeight + kSheetAnchorBelowHeader),
            Shell::Anchor::Arrow::Up };
    m_owner.context().shell->actionSheet(&m_owner, sheet);
}

// Emptying the list first makes the loading message visible, since the status is shown only while
// there are no rows. addComment() goes straight to restartPaging() instead and keeps the old rows
// up until the new page replaces them.
void CommentThread::chooseOrder(int order)
{
    // The order in force is loaded again all the same.
    m_jsonData->clear();
    restartPaging(order);
}

void CommentThread::restartPaging(int order)
{
    // The order has to be stored before getComments(), which builds its request from it.
    m_orderCommentsBy = order;
    m_offs = 0;
    m_reachEndOfItems = false;
    // One signal covers the order, the offset and the end flag, so it goes out after all three are
    // set.
    emit pagingChanged();
    getComments();
}

void CommentThread::handleInfoButton()
{
    // The rules need a connection but no sign-in, so anyone typing a first comment can be shown
    // them.
    if (!checkConnection())
        return;
    send(
        requests::getCommentsRuls(), true,
        [this](const QJsonObject& answer) {
            const Outcome rules = outcome(answer);
            // Any other status is passed over in silence; only a failed request leads to the
            // try-again alert.
            if (rules.status == kTrue)
                m_owner.showAlert(rules.title, rules.message);
        },
        waited::Alert { QString(), Screen::kTryAgain });
}

// ---- Comment bar ----------------------------------------------------------------------------

void CommentThread::showBar()
{
    if (m_barShown)
        return;
    m_barShown = true;
    emit barChanged();
}

void CommentThread::removeBar()
{
    // The draft goes even when no bar is shown. If this also turns the send button off,
    // `barChanged` is emitted here and again below.
    replaceDraft(QString());
    if (m_barShown) {
        m_barShown = false;
        emit barChanged();
    }
}

void CommentThread::editDraft(const QString& text)
{
    // The box echoes the controller's own changes (emptied after sending): not a keystroke.
    if (text == m_draft)
        return;
    m_draft = text;
    // Counted in UTF-16 units, as the box counts; there is no upper limit.
    setSendEnabled(m_draft.size() >= kMinCommentLength);
    // The flag is stored before the rules are requested, so the next keystroke does not ask for
    // them again while the answer is on its way, and a failed request does not bring them back
    // later.
    Preferences& preferences = *m_owner.context().preferences;
    if (!preferences.commentRulesShown()) {
        preferences.setFlag(PreferenceKeys::showRuls, true);
        handleInfoButton();
    }
}

void CommentThread::replaceDraft(const QString& text)
{
    // Stored before the signal: when the box takes the new text and reports it through
    // editDraft(), the two are equal and the echo is ignored.
    m_draft = text;
    setSendEnabled(m_draft.size() >= kMinCommentLength);
    emit draftReplaced(text);
}

void CommentThread::setSendEnabled(bool enabled)
{
    // Keeps typing quiet: going from two to three characters emits once, from three to four not at
    // all.
    if (enabled == m_sendEnabled)
        return;
    m_sendEnabled = enabled;
    emit barChanged();
}

void CommentThread::addComment()
{
    // Comes before the draft is emptied, so a signed-out user keeps the text.
    if (!checkSignedIn())
        return;
    const QString content = blanks::trimmed(m_draft);
    // The box empties before sending: a failed write does not bring the text back.
    replaceDraft(QString());
    if (!checkConnection())
        return;
    const requests::Request request = m_kind == Kind::Episode
        ? requests::addComment(m_target.id, m_owner.account(), content, m_target.animeName, m_target.epName)
        : requests::addComment(m_target.id, m_owner.account(), content, m_target.animeName);
    send(
        request, true,
        [this](const QJsonObject& answer) {
            const Outcome written = outcome(answer);
            if (written.status == kTrue) {
                // Whatever order was in force, the thread switches to newest first, so that the
                // new comment is on the page being loaded.
                restartPaging(kNewestFirst);
                // Does not wait for the new first page: restartPaging() has only sent the request
                // for it.
                emit scrollToTop();
            } else if (written.status == kFalse) {
                m_owner.showAlert(written.title, written.message);
            }
        },
        waited::Alert { QString(), Screen::kTryAgain });
}

// ---- Actions on a comment -------------------------------------------------------------------

void CommentThread::likeBtnClicked(int row)
{
    vote(row, Vote::Like);
}

void CommentThread::dislikeBtnClicked(int row)
{
    vote(row, Vote::Dislike);
}

void CommentThread::vote(int row, Vote vote)
{
    const QString id = commentId(row);
    // The checks stop at the first that fails, so the user gets one alert at most. An empty id
    // means there is no such comment, and ends the action without a word.
    if (id.isEmpty() || !checkConnection() || !checkSignedIn())
        return;
    if (ownComment(m_jsonData->record(row))) {
        m_owner.showAlert(QString(), vote == Vote::Like ? kOwnLike : kOwnDislike);
        return;
    }
    const requests::Request request = vote == Vote::Like ? requests::addlike(id, m_owner.account())
                                                         : requests::addDisLike(id, m_owner.account());
    // No failure handling is passed, so send() uses its silent default: a vote that fails shows no
    // message.
    send(request, true, [this, id](const QJsonObject& answer) {
        // Only the counts are read; without `likes` nothing changes and nothing is said.
        const QJsonObject counts
            = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0).value_or(QJsonObject());
        const auto likes = answer::text(counts, QStringLiteral("likes"));
        const int at = rowOf(id);
        if (!likes || at < 0)
            return;
        // Works on a copy of the whole record, so the fields the answer does not carry keep their
        // values; a missing `dislikes` leaves the old count.
        QJsonObject comment = m_jsonData->record(at);
        comment.insert(QStringLiteral("likes"), *likes);
        if (const auto dislikes = answer::text(counts, QStringLiteral("dislikes")))
            comment.insert(QStringLiteral("dislikes"), *dislikes);
        m_jsonData->setRecord(at, comment);
    });
}

void CommentThread::handleEditCommentsButton(int row)
{
    const QString id = commentId(row);
    if (id.isEmpty() || !checkConnection() || !checkSignedIn())
        return;
    const QJsonObject comment = m_jsonData->record(row);
    // Ends silently, unlike the checks above, as the edit control is offered only on one's own
    // comments.
    if (!ownComment(comment))
        return;
    Shell::Alert dialog;
    dialog.title = kEditTitle;
    // A comment may run over several lines; it is edited with its line breaks.
    dialog.fields.append(Shell::Field { QString(),
        answer::text(comment, QStringLiteral("content")).value_or(QString()), false, false, true });
    dialog.actions.append(Shell::Action {
        Screen::kOk, Shell::Action::Style::Default, false, [this, id](const QStringList& texts) {
            // Gives an empty text if the dialog hands back no fields. The connection is checked
            // again below because it may have dropped while the dialog was open.
            const QString content = texts.value(0);
            if (!checkConnection())
                return;
            send(
                requests::updateComment(id, m_owner.account(), content, m_target.animeName, m_target.epName),
                true,
                [this, id, content](const QJsonObject& answer) {
                    const Outcome edited = outcome(answer);
                    // A refusal is told even if the comment has left the list meanwhile; a success
                    // then has nothing to update.
                    if (edited.status == kFalse) {
                        m_owner.showAlert(edited.title, edited.message);
                        return;
                    }
                    const int at = rowOf(id);
                    if (edited.status != kTrue || at < 0)
                        return;
                    QJsonObject changed = m_jsonData->record(at);
                    // The row takes the text that was sent; nothing is read back from the answer
                    // but its outcome.
                    changed.insert(QStringLiteral("content"), content);
                    m_jsonData->setRecord(at, changed);
                },
                waited::Alert { QString(), Screen::kTryAgain });
        } });
    dialog.actions.append(Shell::Action { Screen::kCancel, Shell::Action::Style::Cancel, false, {} });
    m_owner.context().shell->alert(dialog);
}

// The id is taken when the button is pressed, the row when the question is confirmed. If the
// comment is gone by then, rowOf() gives -1, commentId() an empty id, and nothing is sent.
void CommentThread::handleDeleteComentsButton(int row)
{
    // The confirmation acts on this comment even if the list changed while it was up.
    confirm(kDeleteQuestion, [this, id = commentId(row)] { handleDeleteComents(rowOf(id)); });
}

void CommentThread::handleDeleteComents(int row)
{
    const QString id = commentId(row);
    // Checked after the confirmation, not before it, so the checks reflect the connection and
    // account at the moment of sending.
    if (id.isEmpty() || !checkConnection() || !checkSignedIn() || !ownComment(m_jsonData->record(row)))
        return;
    send(
        requests::deleteComment(id, m_owner.account()), true,
        [this, id](const QJsonObject& answer) {
            const Outcome deleted = outcome(answer);
            if (deleted.status == kFalse) {
                card(deleted.title, deleted.message, false);
                return;
            }
            // Without a clear success the row stays: the list drops a comment only once the server
            // has said it is deleted.
            if (deleted.status != kTrue)
                return;
            card(deleted.title, deleted.message, true);
            m_jsonData->removeAt(rowOf(id));
            if (m_jsonData->isEmpty())
                setStatus(kLastCommentDeleted);
        },
        waited::Card { QString(), kCardTryAgain });
}

void CommentThread::handleReportButton(int row)
{
    confirm(kReportQuestion, [this, id = commentId(row)] { handleReport(rowOf(id)); });
}

void CommentThread::handleReport(int row)
{
    const QString id = commentId(row);
    // May be null; the report is then sent without looking for an earlier one, and is not
    // recorded.
    const LibraryDatabase* library = m_owner.context().library;
    // A comment already reported from this installation is not reported again, silently.
    if (id.isEmpty() || (library && library->commentReportedState(id) != 0))
        return;
    if (!checkConnection() || !checkSignedIn())
        return;
    send(
        requests::reportComment(id, m_owner.account()), true,
        [this, id](const QJsonObject& answer) {
            const Outcome reported = outcome(answer);
            if (reported.status == kTrue) {
                card(reported.title, reported.message, true);
                // Recorded only on success, so a refused or failed report can be made again.
                if (const LibraryDatabase* library = m_owner.context().library)
                    library->recordReportedComment(id);
            } else if (reported.status == kFalse) {
                card(reported.title, reported.message, false);
            }
        },
        waited::Card { QString(), kCardTryAgain });
}

// ---- Shared steps ---------------------------------------------------------------------------

void CommentThread::send(
    const requests::Request& request, bool overlay, Api::JsonHandler done, waited::Failure failure)
{
    // The thread checks the connection itself, before its confirmations and sign-in checks.
    waited::Options options;
    options.offline = waited::Unchecked {};
    // Page loads pass false, so they do not cover the screen; the actions and the rules pass true.
    options.overlay = overlay;
    options.owner = this;
    options.failure = std::move(failure);
    waited::send(m_owner, request, std::move(done), std::move(options));
}

bool CommentThread::checkConnection()
{
    if (m_owner.connected())
        return true;
    m_owner.showAlert(Screen::kNoConnection, QString());
    return false;
}

bool CommentThread::checkSignedIn()
{
    if (m_owner.context().preferences->signedInWithAccountId())
        return true;
    m_owner.showAlert(Screen::kSignInFirst, QString());
    return false;
}

QString CommentThread::commentId(int row) const
{
    return answer::text(m_jsonData->record(row), QStringLiteral("id")).value_or(QString());
}

bool CommentThread::ownComment(const QJsonObject& comment) const
{
    // Read from the preferences at each call rather than from `m_accountId`, which is the copy
    // kept for the view's bindings.
    const std::optional<QString> stored = m_owner.context().preferences->readId(PreferenceKeys::userid);
    return isOwn(
        stored.value_or(QString()), answer::id(comment, QStringLiteral("userID")).value_or(QString()));
}

int CommentThread::rowOf(const QString& id) const
{
    // Searches from the top and stops at the first match. An empty id can match a row that has
    // none, so callers must not act on an empty id.
    for (int row = 0; row < m_jsonData->count(); ++row) {
        if (commentId(row) == id)
            return row;
    }
    return -1;
}

CommentThread::Outcome CommentThread::outcome(const QJsonObject& answer)
{
    // A missing list, record or field ends up as empty text, so callers can compare the status
    // without checking the answer's shape first.
    const QJsonObject first
        = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0).value_or(QJsonObject());
    const auto text = [&first](const char* key) {
        return answer::text(first, QString::fromLatin1(key)).value_or(QString());
    };
    return { text("status"), text("title"), text("message") };
}

void CommentThread::confirm(const QString& question, std::function<void()> then)
{
    Shell::Alert alert;
    alert.message = question;
    alert.actions.append(Shell::Action { Screen::kCancel, Shell::Action::Style::Cancel, false, {} });
    // The callback is moved into the handler, which outlives this call; Cancel has none, so
    // dismissing the question changes nothing.
    alert.actions.append(Shell::Action { Screen::kOk, Shell::Action::Style::Default, true,
        [then = std::move(then)](const QStringList&) { then(); } });
    m_owner.context().shell->alert(alert);
}

void CommentThread::card(const QString& title, const QString& text, bool success)
{
    m_owner.context().shell->banner(Shell::Banner {
        title, text, success ? Shell::Banner::Style::Success : Shell::Banner::Style::Error, 3 });
}

void CommentThread::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void CommentThread::readAccount()
{
    const Preferences* preferences = m_owner.context().preferences;
    // A stored id counts only while signed in. Otherwise the id is empty, and by isOwn() no
    // comment is one's own.
    const QString id = preferences && preferences->signedInWithAccountId()
        ? preferences->readId(PreferenceKeys::userid).value_or(QString())
        : QString();
    if (id == m_accountId)
        return;
    m_accountId = id;
    emit accountIdChanged();
}
