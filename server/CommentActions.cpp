/*
 * Carries out what an account does to comments: a handler opens a transaction, verifies the acting
 * account, checks the target, writes, and commits as its last step before answering. An early
 * return or an exception leaves before that commit. Refusals meant for the user are answered as a
 * verdict with title and message, while votes answer with the counts and throw BadInput when the
 * account or comment cannot be found. Editing, deleting and reporting share one lookup of account
 * and comment.
 */
#include "CommentActions.h"

#include "Accounts.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "ServerContext.h"
#include "Utf8.h"
#include "Validation.h"

#include <ctime>
#include <optional>

namespace {

constexpr std::size_t kMaxCommentLength = 1000;

struct Comment {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    std::int64_t likes = 0;
    std::int64_t dislikes = 0;
};

// The outcome travels as the text "true" or "false", not as a JSON boolean, in a result array of
// one entry.
Answer verdict(bool accepted, const std::string& title, const std::string& message)
{
    Json entry = Json::object(
        { { "status", accepted ? "true" : "false" }, { "title", title }, { "message", message } });
    return Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
}

Answer notVerified()
{
    return verdict(false, "خطأ", "تعذر التحقق من حسابك، يرجى تسجيل الخروج ثم تسجيل الدخول من جديد.");
}

Answer noSuchComment()
{
    return verdict(false, "خطأ", "التعليق غير موجود، ربما تم حذفه.");
}

std::optional<Comment> findComment(Database& db, std::int64_t id)
{
    auto statement = db.prepare("SELECT id, user_id, likes, dislikes FROM comments WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    return Comment { statement.integer(0), statement.integer(1), statement.integer(2), statement.integer(3) };
}

// The text as stored: blanks trimmed; an empty or overlong text is refused with a message.
std::optional<Answer> refuseContent(const std::string& content)
{
    // Callers trim before asking, so a text of blanks alone arrives here empty.
    if (content.empty())
        return verdict(false, "خطأ", "لا يمكن إضافة تعليق فارغ.");
    // A length of exactly 1000 still passes. The number also stands in the message below and has
    // to change together with kMaxCommentLength.
    if (utf8::utf16Length(content) > kMaxCommentLength)
        return verdict(false, "خطأ", "التعليق طويل جداً، الحد الأقصى 1000 حرف.");
    return std::nullopt;
}

// A comment from the episode screen carries `epName`; one from a title's screen does not and
// carries the title's id under `epID`.
Answer add(const CommandRequest& request, ServerContext& context)
{
    // The parameters are read before the transaction starts, so a missing or malformed one is
    // refused without opening it.
    const std::int64_t targetId = request.id("epID");
    // Only the presence of epName counts, its value is not read: it decides whether epID is looked
    // up in episodes or in anime.
    const bool onEpisode = request.has("epName");
    const std::string content = validation::trimBlanks(request.text("content"));
    Transaction transaction(context.db);
    const auto account = accounts::acting(context.db, request);
    if (!account)
        return notVerified();
    if (auto refusal = refuseContent(content))
        return *refusal;

    if (onEpisode) {
        auto episode = context.db.prepare("SELECT enable_comment FROM episodes WHERE id = ?");
        episode.bind(1, targetId);
        if (!episode.step())
            return verdict(false, "خطأ", "الحلقة غير موجودة.");
        if (episode.integer(0) == 0)
            return verdict(false, "تنبيه", "التعليقات مغلقة لهذه الحلقة.");
    } else {
        auto title = context.db.prepare("SELECT 1 FROM anime WHERE id = ?");
        title.bind(1, targetId);
        if (!title.step())
            return verdict(false, "خطأ", "الانمي غير موجود.");
    }
    // The words episode and anime are the kinds by which the comment pages select, so they must
    // stay the same in both places.
    context.db
        .prepare(
            "INSERT INTO comments (kind, target_id, user_id, content, created_at) VALUES (?, ?, ?, ?, ?)")
        .bind(1, onEpisode ? "episode" : "anime")
        .bind(2, targetId)
        .bind(3, account->id)
        .bind(4, content)
        .bind(5, static_cast<std::int64_t>(std::time(nullptr)))
        .run();
    transaction.commit();
    return verdict(true, "تم", "تم إضافة التعليق.");
}

// The comment a request acts on, in the acting account's name; `refusal` is set instead when
// the account cannot be verified, the comment is gone, or `notOwner` is given and the comment
// belongs to someone else.
struct ActedOn {
    // With refusal unset, both account and comment are set; callers test refusal first and only
    // then dereference the others.
    std::optional<Account> account;
    std::optional<Comment> comment;
    std::optional<Answer> refusal;
};

// A null notOwner skips the owner test, which is how report lets an account act on comments of
// others. The account comes first, so an unverified caller is not told whether the comment exists.
ActedOn actedOn(const CommandRequest& request, ServerContext& context, const char* notOwner = nullptr)
{
    ActedOn target;
    target.account = accounts::acting(context.db, request);
    if (!target.account) {
        target.refusal = notVerified();
        return target;
    }
    target.comment = findComment(context.db, request.id("commentID"));
    if (!target.comment)
        target.refusal = noSuchComment();
    else if (notOwner && target.comment->userId != target.account->id)
        target.refusal = verdict(false, "خطأ", notOwner);
    return target;
}

// Each action reads the comment and writes in one transaction, so what it checked (the owner, the
// current counts) still holds when it writes.
Answer update(const CommandRequest& request, ServerContext& context)
{
    Transaction transaction(context.db);
    const auto target = actedOn(request, context, "لا يمكنك تعديل تعليق مستخدم آخر.");
    if (target.refusal)
        return *target.refusal;
    const std::string content = validation::trimBlanks(request.text("content"));
    if (auto refusal = refuseContent(content))
        return *refusal;
    context.db.prepare("UPDATE comments SET content = ? WHERE id = ?")
        .bind(1, content)
        .bind(2, target.comment->id)
        .run();
    transaction.commit();
    return verdict(true, "تم", "تم تعديل التعليق.");
}

Answer deleteOwn(const CommandRequest& request, ServerContext& context)
{
    Transaction transaction(context.db);
    const auto target = actedOn(request, context, "لا يمكنك حذف تعليق مستخدم آخر.");
    if (target.refusal)
        return *target.refusal;
    // The statement can go by id alone, as actedOn has matched the owner within this transaction.
    context.db.prepare("DELETE FROM comments WHERE id = ?").bind(1, target.comment->id).run();
    transaction.commit();
    return verdict(true, "تم الحذف", "تم حذف التعليق.");
}

Answer report(const CommandRequest& request, ServerContext& context)
{
    Transaction transaction(context.db);
    const auto target = actedOn(request, context);
    if (target.refusal)
        return *target.refusal;
    // OR IGNORE skips the insert when this account has already reported the comment, which takes a
    // unique key over comment_id and user_id. changes() then tells 0 from 1 and has to be read
    // before another statement writes.
    context.db
        .prepare("INSERT OR IGNORE INTO comment_reports (comment_id, user_id, created_at) VALUES (?, ?, ?)")
        .bind(1, target.comment->id)
        .bind(2, target.account->id)
        .bind(3, static_cast<std::int64_t>(std::time(nullptr)))
        .run();
    if (context.db.changes() == 0)
        return verdict(false, "تنبيه", "لقد قمت بالتبليغ عن هذا التعليق مسبقاً.");
    transaction.commit();
    return verdict(true, "تم التبليغ", "شكراً لك، ستتم مراجعة التعليق.");
}

Answer counts(const Comment& comment, bool accepted)
{
    Json entry = Json::object({
        { "likes", std::to_string(comment.likes) },
        { "dislikes", std::to_string(comment.dislikes) },
        { "status", accepted ? "true" : "false" },
    });
    return Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
}

// One vote per account and comment: voting the same way again changes nothing, voting the
// other way moves the vote. The counts are read and written back in one transaction; read
// before it, two votes at once would each add to the same old count.
CommandHandler vote(int direction)
{
    return [direction](const CommandRequest& request, ServerContext& context) {
        Transaction transaction(context.db);
        const auto account = accounts::acting(context.db, request);
        if (!account)
            throw BadInput("not_verified", "userID and uniqID do not name an activated account", 403);
        auto comment = findComment(context.db, request.id("commentID"));
        if (!comment)
            throw BadInput("not_found", "no comment has this commentID", 404);
        // A vote on one's own comment is answered with status "false" and unchanged counts, not
        // with an error.
        if (comment->userId == account->id)
            return counts(*comment, false);

        auto previous
            = context.db.prepare("SELECT vote FROM comment_votes WHERE comment_id = ? AND user_id = ?");
        previous.bind(1, comment->id).bind(2, account->id);
        // 0 stands for no vote yet, next to 1 for a like and -1 for a dislike, so one comparison
        // with direction finds a repeated vote.
        const int before = previous.step() ? static_cast<int>(previous.integer(0)) : 0;
        if (before == direction)
            return counts(*comment, true);

        // A first vote inserts a row and a changed one overwrites it, so the pair keeps a single
        // row; ON CONFLICT needs a unique key on these two columns.
        context.db
            .prepare("INSERT INTO comment_votes (comment_id, user_id, vote) VALUES (?, ?, ?)"
                     " ON CONFLICT(comment_id, user_id) DO UPDATE SET vote = excluded.vote")
            .bind(1, comment->id)
            .bind(2, account->id)
            .bind(3, direction)
            .run();
        (direction > 0 ? comment->likes : comment->dislikes) += 1;
        // Takes the old vote back out. With 3 likes, 1 dislike and an earlier like, a dislike
        // gives 1 + 1 = 2 dislikes above and 3 - 1 = 2 likes here; a first vote has before = 0 and
        // removes nothing.
        if (before != 0)
            (before > 0 ? comment->likes : comment->dislikes) -= 1;
        context.db.prepare("UPDATE comments SET likes = ?, dislikes = ? WHERE id = ?")
            .bind(1, comment->likes)
            .bind(2, comment->dislikes)
            .bind(3, comment->id)
            .run();
        transaction.commit();
        return counts(*comment, true);
    };
}

} // namespace

void registerCommentActions(CommandRouter& router)
{
    router.add("addComment", add);
    router.add("updateComment", update);
    router.add("deleteComment", deleteOwn);
    router.add("reportComment", report);
    // These numbers are stored as the vote in comment_votes, and their sign picks the count to
    // change, so other values would no longer fit the rows already there.
    router.add("addlike", vote(1));
    router.add("addDisLike", vote(-1));
}
