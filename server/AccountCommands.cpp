/*
 * Handles the account commands that the router passes in: creating and confirming an account,
 * signing in, recovering a password, and changing the name or password. A handler reads its
 * parameters, checks them, loads the account through the accounts functions and returns an Answer.
 * Refusals take two routes: some are ordinary answers with a status, while signUp and recover also
 * throw BadInput for malformed fields. Passwords are hashed before a transaction is opened, and
 * mails are put in the outbox before the commit. signIn hands out the uniqid that changeName and
 * changePassword later require.
 */
#include "AccountCommands.h"

#include "Accounts.h"
#include "ArabicTime.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "Outbox.h"
#include "Secrets.h"
#include "ServerContext.h"
#include "Validation.h"

#include <ctime>
#include <optional>

namespace {

constexpr std::size_t kActivationCodeLength = 6;
constexpr std::size_t kUniqidBytes = 16;
constexpr std::size_t kTemporaryPasswordLength = 10;
// In seconds: 24 * 60 * 60 = 86400. The mail written by recover promises 24 hours in its text, so
// the two must change together.
constexpr std::int64_t kTemporaryPasswordLifetime = 24 * 60 * 60;
// Compared with the token's size in bytes; the refusal message in signUp repeats the number.
constexpr std::size_t kMaxTokenLength = 512;

std::int64_t now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Even a lone status is wrapped in an array, as in {"result":[{"status":"Done"}]}.
Answer statusList(const std::string& status)
{
    return Answer::json(Json::object({ { "result", Json::array({ Json::object({ { "status", status } }) }) } }));
}

// The "true"/"false" answers whose title and message the client shows as they are.
Answer verdict(bool accepted, const std::string& title, const std::string& message)
{
    // The status is the text "true" or "false", not a JSON boolean.
    Json entry = Json::object({ { "status", accepted ? "true" : "false" }, { "title", title }, { "message", message } });
    return Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
}

// Sent when accounts::acting finds nothing, which covers a wrong identifier pair as well as an
// account that is not activated yet.
Answer notVerified()
{
    return verdict(false, "خطأ", "تعذر التحقق من حسابك، يرجى تسجيل الخروج ثم تسجيل الدخول من جديد.");
}

// Sign-up stores the address trimmed this way, so the later lookups must trim it too or a stray
// blank would miss the account.
std::string trimmedEmail(const CommandRequest& request)
{
    return validation::trimBlanks(request.text("email"));
}

// The sign-up status when the address or the user name belongs to an account already.
std::optional<std::string> nameOrAddressTaken(
    Database& db, const std::string& username, const std::string& email)
{
    // The address is tested first, so when both are taken the answer names the address.
    if (accounts::byEmail(db, email))
        return "EmailExsist";
    auto sameName = db.prepare("SELECT 1 FROM users WHERE username = ?");
    sameName.bind(1, username);
    if (sameName.step())
        return "UsernameExsist";
    return std::nullopt;
}

Answer signUp(const CommandRequest& request, ServerContext& context)
{
    // Trimmed before the length check, so " ali " is accepted as the three characters "ali". The
    // password below is not trimmed: its blanks count.
    const std::string username = validation::trimBlanks(request.text("username"));
    const std::string email = trimmedEmail(request);
    const std::string password = request.text("password");
    const std::string token = request.optionalText("token").value_or("");
    if (!accounts::isAcceptableName(username))
        throw BadInput("invalid_username", "اسم المستخدم يجب أن يكون اكثر من حرفين وأقل من 20 حرف.");
    if (!validation::isEmail(email))
        throw BadInput("invalid_email", "الرجاء ادخال بريد الكتروني صحيح");
    if (!accounts::isAcceptablePassword(password))
        throw BadInput("invalid_password", "كلمة المرور يجب أن تتكون من 6 خانات على الأقل");
    if (token.size() > kMaxTokenLength)
        throw BadInput("too_long", "token holds at most 512 characters");

    // A first look outside the transaction spares the slow hash when the name or address is
    // plainly taken.
    if (auto taken = nameOrAddressTaken(context.db, username, email))
        return statusList(*taken);
    // Hashing is slow, so it is done before the write turn is taken; the names are checked again
    // inside, where no other sign-up can slip in between.
    const std::string passwordHash = secrets::hashPassword(password);
    const std::string code = secrets::randomDigits(kActivationCodeLength);
    Transaction transaction(context.db);
    if (auto taken = nameOrAddressTaken(context.db, username, email))
        return statusList(*taken);

    // The row is not marked confirmed here; activate does that once the mailed code comes back.
    context.db
        .prepare("INSERT INTO users (username, email, password_hash, activation_code, uniqid, push_token, "
                 "created_at)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, username)
        .bind(2, email)
        .bind(3, passwordHash)
        .bind(4, code)
        .bind(5, secrets::randomHex(kUniqidBytes))
        .bind(6, token)
        .bind(7, now())
        .run();
    // Written before the commit, so an account that exists always has its code in the outbox.
    context.outbox.write(email, "كود تفعيل العضوية",
        "مرحباً " + username + "،\n\nشكراً لتسجيلك. كود التفعيل الخاص بك هو:\n\n" + code
            + "\n\nأدخل هذا الكود عند أول تسجيل دخول.");
    transaction.commit();
    return statusList("Done");
}

// Needs the mailed code, the address and the password together. Any mismatch gives the same
// "Error", so the answer does not tell which one was wrong. The code is not cleared, so repeating
// a successful activation answers "Done" again.
Answer activate(const CommandRequest& request, ServerContext& context)
{
    const std::string code = validation::trimBlanks(request.text("code"));
    const std::string email = trimmedEmail(request);
    const std::string password = request.text("password");
    auto account = accounts::byEmail(context.db, email);
    // An empty code is refused outright, so it cannot match an empty stored one. The password
    // check comes last because it can write: it may promote a temporary password, which should not
    // happen when the code is wrong.
    const bool matches = account && !code.empty() && code == account->activationCode
        && accounts::checkPassword(context.db, *account, password);
    if (matches) {
        Transaction transaction(context.db);
        context.db.prepare("UPDATE users SET confirmed = 1 WHERE id = ?").bind(1, account->id).run();
        transaction.commit();
    }
    // Here `result` is a single object, not the array that statusList builds.
    return Answer::json(Json::object({ { "result", Json::object({ { "status", matches ? "Done" : "Error" } }) } }));
}

// An account that is not activated can sign in too, but it gets confirm "0" and an empty uniqid,
// so it has nothing to pass accounts::acting with.
Answer signIn(const CommandRequest& request, ServerContext& context)
{
    const std::string email = trimmedEmail(request);
    const std::string password = request.text("password");
    // Not const, because checkPassword updates the loaded account when a temporary password is
    // used. An unknown address and a wrong password get the same answer.
    auto account = accounts::byEmail(context.db, email);
    if (!account || !accounts::checkPassword(context.db, *account, password))
        return statusList("false");

    // The stored password never leaves the server; the key is there because clients require it.
    Json record = Json::object({
        { "id", std::to_string(account->id) },
        { "username", account->username },
        { "email", account->email },
        { "password", "" },
        { "profilePicture", accounts::pictureUrl(request, *account) },
        { "confirm", account->confirmed ? "1" : "0" },
        { "uniqid", account->confirmed ? account->uniqid : std::string() },
    });
    // Zero means no backup yet, and the key is then left out. A backup made 7200 seconds ago reads
    // "ساعتين".
    if (account->confirmed && account->lastBackupAt > 0)
        record["lastBackupTime"] = arabic_time::duration(now() - account->lastBackupAt);
    // The order matters to readers of the array: the account record is element 0 and the status is
    // element 1.
    Json result = Json::array();
    result.push_back(std::move(record));
    result.push_back(Json::object({ { "status", "true" } }));
    return Answer::json(Json::object({ { "result", std::move(result) } }));
}

// Passwords are stored hashed, so the account details mail carries a temporary password; the
// old password keeps working until the temporary one is used, so a stranger asking cannot lock
// the owner out.
Answer recover(const CommandRequest& request, ServerContext& context)
{
    const std::string email = trimmedEmail(request);
    if (!validation::isEmail(email))
        throw BadInput("invalid_email", "الرجاء ادخال بريد الكتروني صحيح");
    const auto account = accounts::byEmail(context.db, email);
    if (!account)
        return statusList("NotExsist");

    // The readable password exists only here and in the mail; the database gets its hash.
    const std::string temporary = secrets::randomWord(kTemporaryPasswordLength);
    const std::string temporaryHash = secrets::hashPassword(temporary);
    Transaction transaction(context.db);
    // A repeated request overwrites the previous hash and expiry, so only the latest temporary
    // password works.
    context.db.prepare("UPDATE users SET reset_hash = ?, reset_expires = ? WHERE id = ?")
        .bind(1, temporaryHash)
        .bind(2, now() + kTemporaryPasswordLifetime)
        .bind(3, account->id)
        .run();
    std::string text = "مرحباً " + account->username + "،\n\nمعلومات حسابك:\n\nاسم المستخدم: " + account->username
        + "\nالبريد الالكتروني: " + account->email + "\nكلمة مرور مؤقتة: " + temporary
        + "\n\nيمكنك تسجيل الدخول بكلمة المرور المؤقتة خلال 24 ساعة، وعندها تصبح كلمة مرورك."
          " إن لم تطلب ذلك فتجاهل هذه الرسالة؛ كلمة مرورك الحالية ما زالت تعمل.";
    // An account still waiting for activation needs its code as well as a password, so the mail
    // repeats it.
    if (!account->confirmed)
        text += "\n\nكود التفعيل: " + account->activationCode;
    // Queued before the commit, as in signUp, so a stored temporary password has its mail in the
    // outbox.
    context.outbox.write(account->email, "معلومات حسابك", text);
    transaction.commit();
    return statusList("Done");
}

Answer changeName(const CommandRequest& request, ServerContext& context)
{
    auto account = accounts::acting(context.db, request);
    if (!account)
        return notVerified();
    const std::string newName = request.text("newUsername");
    if (!accounts::isAcceptableName(newName))
        return verdict(false, "خطأ", "اسم المستخدم يجب أن يكون اكثر من حرفين وأقل من 20 حرف.");
    // Built once for two cases: the loaded account was already renamed, or another request renamed
    // it after it was loaded.
    const Answer renamedBefore = verdict(false, "خطأ", "لا يمكن تغيير اسم المستخدم اكثر من مرة واحدة.");
    if (account->renamed)
        return renamedBefore;
    Transaction transaction(context.db);
    // The account's own row is excluded, so sending the current name is not reported as taken; it
    // does use up the single rename.
    auto sameName = context.db.prepare("SELECT 1 FROM users WHERE username = ? AND id <> ?");
    sameName.bind(1, newName).bind(2, account->id);
    if (sameName.step())
        return verdict(false, "خطأ", "اسم المستخدم موجود مسبقا");
    // The condition keeps a second rename sent at the same time from passing too.
    context.db.prepare("UPDATE users SET username = ?, renamed = 1 WHERE id = ? AND renamed = 0")
        .bind(1, newName)
        .bind(2, account->id)
        .run();
    // Two requests may both load renamed = 0. The first sets it to 1, the second then updates no
    // row and ends here without committing.
    if (context.db.changes() == 0)
        return renamedBefore;
    transaction.commit();
    return verdict(true, "", "تم تغيير اسم المستخدم.");
}

Answer changePassword(const CommandRequest& request, ServerContext& context)
{
    auto account = accounts::acting(context.db, request);
    if (!account)
        return notVerified();
    const std::string oldPassword = request.text("oldPassword");
    const std::string newPassword = request.text("newPassword");
    if (!accounts::isAcceptablePassword(newPassword))
        return verdict(false, "تنبيه", "كلمة المرور يجب أن لا تكون أقل من 6 حروف.");
    // This may open a transaction of its own to promote a temporary password, so it runs before
    // the one below. A temporary password from a recovery is therefore accepted as the old
    // password.
    if (!accounts::checkPassword(context.db, *account, oldPassword))
        return verdict(false, "خطأ", "كلمة المرور القديمة غير صحيحة.");
    const std::string passwordHash = secrets::hashPassword(newPassword);
    Transaction transaction(context.db);
    // Clearing the reset fields ends a pending recovery, so a temporary password mailed earlier
    // stops working. The uniqid stays the same, so identifiers already handed out remain valid.
    context.db.prepare("UPDATE users SET password_hash = ?, reset_hash = '', reset_expires = 0 WHERE id = ?")
        .bind(1, passwordHash)
        .bind(2, account->id)
        .run();
    transaction.commit();
    return verdict(true, "", "تم تغيير كلمة المرور.");
}

} // namespace

// Ties the command names to the handlers, which are visible only inside this file.
void registerAccountCommands(CommandRouter& router)
{
    router.add("userSignup", signUp);
    router.add("activateUserAccount", activate);
    router.add("userLogin", signIn);
    router.add("recoverPassword", recover);
    router.add("changeUsername", changeName);
    router.add("changeUserPassword", changePassword);
}
