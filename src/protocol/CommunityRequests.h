#pragma once

#include "protocol/Request.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One builder per community-server command. Texts go out as given: trimming, where a screen
// trims, is the screen's business.
namespace requests {

// Sign-in screen.
[[nodiscard]] Request userLogin(const QString& email, const QString& password);
[[nodiscard]] Request activateUserAccount(const QString& code, const QString& email, const QString& password);
[[nodiscard]] Request recoverPassword(const QString& email);
// `token`: the stored push token, or the empty text when there is none (the pair is still sent).
[[nodiscard]] Request userSignup(
    const QString& username, const QString& email, const QString& password, const QString& token);

// Account maintenance.
[[nodiscard]] Request changeUsername(
    const Account& account, const QString& newUsername, const QString& oldUsername);
[[nodiscard]] Request changeUserPassword(
    const Account& account, const QString& oldPassword, const QString& newPassword);
// `picture`: the encoded picture; it goes out as "temp.jpeg" of type image/jpeg whatever it holds.
[[nodiscard]] Upload uploadProfilePicture(const Account& account, const QByteArray& picture);
// `database`: the bytes of the library database file.
[[nodiscard]] Upload saveBackup(const Account& account, const QByteArray& database);

// Comment threads: one page of an episode's or a title's comments. `orderBy` is 1 (most liked),
// 2 (oldest) or 3 (newest); `offset` is 0 for the first page, then 20, 40, ...
[[nodiscard]] Request getComments(const QString& epID, int orderBy, int offset);
[[nodiscard]] Request getAnimeComments(const QString& animeID, int orderBy, int offset);
[[nodiscard]] Request getCommentsRuls();

// Comment actions. A comment on an episode carries `epName`; a comment on a whole title passes
// the title's id as `epID` and no `epName`.
[[nodiscard]] Request addComment(const QString& epID, const Account& account, const QString& content,
    const QString& animeName, const std::optional<QString>& epName = std::nullopt);
[[nodiscard]] Request updateComment(const QString& commentID, const Account& account, const QString& content,
    const QString& animeName, const QString& epName);
[[nodiscard]] Request deleteComment(const QString& commentID, const Account& account);
[[nodiscard]] Request reportComment(const QString& commentID, const Account& account);
[[nodiscard]] Request addlike(const QString& commentID, const Account& account);
[[nodiscard]] Request addDisLike(const QString& commentID, const Account& account);

} // namespace requests
