#pragma once

#include <QJsonObject>

class Preferences;

// The account session as the sign-in answer creates it.
namespace accountSession {

// How a `userLogin` answer reads.
enum class SignInAnswer {
    WrongCredentials, // one element whose status is "false"
    Incomplete, // two elements, "true", but the record lacks id, email, password or profilePicture
    NotActivated, // the record's `confirm` is 0 or missing
    Accepted, // store the record
    Unexpected, // any other shape
};
[[nodiscard]] SignInAnswer read(const QJsonObject& answer);
// Element 0 of the answer's `result` (the account record), or an empty object.
[[nodiscard]] QJsonObject record(const QJsonObject& answer);

// Writes the whole session from an accepted record in one flush, `Login` = "YES" last. Keys the
// record lacks are removed, so nothing of an older session mixes in. The record's `password` is
// never stored (nothing reads it, and a stored copy would be a secret in clear): any stored one
// is removed.
void signIn(Preferences& preferences, const QJsonObject& record);
// Removes every key of the session in one write; purely local (nothing is sent, the library stays).
void signOut(Preferences& preferences);

} // namespace accountSession
