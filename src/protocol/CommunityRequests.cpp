/*
 * Builds the community server's requests as plain values and sends nothing itself: a caller passes
 * a Request to Api::send or Api::sendRaw, and an Upload to Api::upload. Form requests end in
 * community(), which sets the command and the server; those made for an account pass through
 * forAccount() on the way. The two uploads skip that path and assemble a list of parts, because
 * multipart order is kept as given while form pairs are sorted by name. There is no shared state,
 * so the builders can be called in any order.
 */
#include "protocol/CommunityRequests.h"

#include "protocol/Commands.h"

namespace requests {

namespace {

// The map is taken by value so that each helper can add its pairs and move it on. The order of
// insertion has no effect on the request, since the map sorts by key.
Request community(const char* command, QVariantMap params = {})
{
    // insert() replaces an existing value, so the command given here wins over a "command" entry
    // already in `params`.
    params.insert(QStringLiteral("command"), QString::fromLatin1(command));
    return { Api::Server::Community, std::move(params) };
}

// Form requests name the account `userID`; the two uploads name it `uid`.
Request forAccount(const char* command, const Account& account, QVariantMap params = {})
{
    // These also replace entries of the same name, so the account passed in decides who the
    // request is for.
    params.insert(QStringLiteral("userID"), account.userid);
    params.insert(QStringLiteral("uniqID"), account.uniqid);
    return community(command, std::move(params));
}

Request onComment(const char* command, const QString& commentID, const Account& account)
{
    return forAccount(command, account, { { QStringLiteral("commentID"), commentID } });
}

// `idName` is the key the id travels under, the one thing besides the command that differs between
// the two kinds of thread. The numbers are passed on unchecked: the third page is offset 40.
Request commentPage(const char* command, const QString& idName, const QString& id, int orderBy, int offset)
{
    return community(command,
        { { idName, id }, { QStringLiteral("orderBy"), orderBy }, { QStringLiteral("offset"), offset } });
}

QList<Api::FilePart> uploadFields(const char* command, const Account& account)
{
    // A list rather than a map, so these three parts keep this order wherever the caller places
    // them.
    return {
        Api::FilePart::field(QStringLiteral("command"), QString::fromLatin1(command)),
        Api::FilePart::field(QStringLiteral("uid"), account.userid),
        Api::FilePart::field(QStringLiteral("uniqID"), account.uniqid),
    };
}

} // namespace

Request userLogin(const QString& email, const QString& password)
{
    // The `commands::` prefix matters: inside this namespace a bare `userLogin` would name this
    // function, not the command text. The same holds for the other builders.
    return community(commands::userLogin,
        { { QStringLiteral("email"), email }, { QStringLiteral("password"), password } });
}

Request activateUserAccount(const QString& code, const QString& email, const QString& password)
{
    return community(commands::activateUserAccount,
        { { QStringLiteral("code"), code }, { QStringLiteral("email"), email },
            { QStringLiteral("password"), password } });
}

Request recoverPassword(const QString& email)
{
    return community(commands::recoverPassword, { { QStringLiteral("email"), email } });
}

Request userSignup(
    const QString& username, const QString& email, const QString& password, const QString& token)
{
    return community(commands::userSignup,
        { { QStringLiteral("username"), username }, { QStringLiteral("email"), email },
            { QStringLiteral("password"), password }, { QStringLiteral("token"), token } });
}

Request changeUsername(const Account& account, const QString& newUsername, const QString& oldUsername)
{
    return forAccount(commands::changeUsername, account,
        { { QStringLiteral("newUsername"), newUsername }, { QStringLiteral("oldUsername"), oldUsername } });
}

Request changeUserPassword(const Account& account, const QString& oldPassword, const QString& newPassword)
{
    return forAccount(commands::changeUserPassword, account,
        { { QStringLiteral("oldPassword"), oldPassword }, { QStringLiteral("newPassword"), newPassword } });
}

Upload uploadProfilePicture(const Account& account, const QByteArray& picture)
{
    // The fields first, then the picture.
    QList<Api::FilePart> parts = uploadFields(commands::uploadProfilePicture, account);
    // Appending gives the part order command, uid, uniqID, file.
    parts.append(Api::FilePart::file(
        QStringLiteral("file"), QStringLiteral("temp.jpeg"), QStringLiteral("image/jpeg"), picture));
    return { Api::Server::Community, std::move(parts) };
}

Upload saveBackup(const Account& account, const QByteArray& database)
{
    // The file first, then the fields.
    QList<Api::FilePart> parts { Api::FilePart::file(QStringLiteral("fileToUpload"),
        QStringLiteral("animeDB.sqlite"), QStringLiteral("application/octet-stream"), database) };
    // Appending here gives the opposite layout: fileToUpload, command, uid, uniqID.
    parts.append(uploadFields(commands::saveBackup, account));
    return { Api::Server::Community, std::move(parts) };
}

Request getComments(const QString& epID, int orderBy, int offset)
{
    return commentPage(commands::getComments, QStringLiteral("epID"), epID, orderBy, offset);
}

Request getAnimeComments(const QString& animeID, int orderBy, int offset)
{
    return commentPage(commands::getAnimeComments, QStringLiteral("animeID"), animeID, orderBy, offset);
}

Request getCommentsRuls()
{
    return community(commands::getCommentsRuls);
}

Request addComment(const QString& epID, const Account& account, const QString& content,
    const QString& animeName, const std::optional<QString>& epName)
{
    QVariantMap params { { QStringLiteral("epID"), epID }, { QStringLiteral("content"), content },
        { QStringLiteral("animeName"), animeName } };
    // Without a value the key is left out of the map altogether. An empty but present text still
    // adds the entry, so pass nullopt for a comment on a whole title.
    if (epName)
        params.insert(QStringLiteral("epName"), *epName);
    return forAccount(commands::addComment, account, std::move(params));
}

Request updateComment(const QString& commentID, const Account& account, const QString& content,
    const QString& animeName, const QString& epName)
{
    // Unlike addComment(), `epName` is a plain text here and its entry is present even when it is
    // empty.
    return forAccount(commands::updateComment, account,
        { { QStringLiteral("commentID"), commentID }, { QStringLiteral("content"), content },
            { QStringLiteral("animeName"), animeName }, { QStringLiteral("epName"), epName } });
}

Request deleteComment(const QString& commentID, const Account& account)
{
    return onComment(commands::deleteComment, commentID, account);
}

Request reportComment(const QString& commentID, const Account& account)
{
    return onComment(commands::reportComment, commentID, account);
}

Request addlike(const QString& commentID, const Account& account)
{
    return onComment(commands::addlike, commentID, account);
}

Request addDisLike(const QString& commentID, const Account& account)
{
    return onComment(commands::addDisLike, commentID, account);
}

} // namespace requests
