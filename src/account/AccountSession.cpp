/*
 * Classifies a sign-in answer and turns its account record into the stored session. read judges
 * the answer, record extracts the object and signIn stores it; signIn checks nothing itself, so it
 * belongs after Accepted only. signIn and signOut each gather their changes first and pass them to
 * Preferences in a single call.
 */
#include "account/AccountSession.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"

#include <QJsonArray>

namespace accountSession {

namespace {

// `confirm` read as an integer the forgiving way: a number truncated, a string by its leading
// digits ("1", " 2x"), anything else 0.
long long confirmValue(const QJsonObject& record)
{
    const QJsonValue value = record.value(QStringLiteral("confirm"));
    if (value.isDouble())
        return static_cast<long long>(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isString())
        return 0;
    const QString text = value.toString().trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
        ++end;
    // isDigit alone also accepts the digits of other scripts, such as Arabic-Indic ones; the limit
    // of 128 makes those end the number.
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    // For " 2x" the trimmed text is "2x", end stops at 1 and the result is 2. No digits, a lone
    // sign or an overflowing number gives 0, which read takes as not activated.
    return text.left(end).toLongLong();
}

} // namespace

// Does not look at the status, so a refused answer yields its status object here.
QJsonObject record(const QJsonObject& answer)
{
    return answer::objectAt(answer::list(answer, QStringLiteral("result")), 0).value_or(QJsonObject {});
}

SignInAnswer read(const QJsonObject& answer)
{
    const QJsonArray result = answer::list(answer, QStringLiteral("result"));
    if (result.size() == 1 && answer::resultStatusAt(answer, 0) == QStringLiteral("false"))
        return SignInAnswer::WrongCredentials;
    // On success the status sits in element 1, behind the record in element 0. A single element
    // with a status other than "false" also ends here.
    if (result.size() != 2 || answer::resultStatusAt(answer, 1) != QStringLiteral("true"))
        return SignInAnswer::Unexpected;
    const std::optional<QJsonObject> account = answer::objectAt(result, 0);
    if (!account)
        return SignInAnswer::Incomplete;
    for (const QLatin1String key : { QLatin1String("id"), QLatin1String("email"), QLatin1String("password"),
             QLatin1String("profilePicture") }) {
        // Only presence counts: a key holding null or an empty string passes.
        if (!account->contains(key))
            return SignInAnswer::Incomplete;
    }
    // Tested last, so a record that lacks a key and is also unconfirmed reads as Incomplete.
    if (confirmValue(*account) == 0)
        return SignInAnswer::NotActivated;
    return SignInAnswer::Accepted;
}

void signIn(Preferences& preferences, const QJsonObject& record)
{
    namespace K = PreferenceKeys;
    // An absent key reads as an undefined value, which removes the stored one.
    std::vector<Preferences::Change> changes {
        { K::userid, record.value(QStringLiteral("id")) },
        { K::uniqid, record.value(QStringLiteral("uniqid")) },
        { K::username, record.value(QStringLiteral("username")) },
        { K::password, QJsonValue(QJsonValue::Undefined) },
        { K::email, record.value(QStringLiteral("email")) },
        { K::profilePicture, record.value(QStringLiteral("profilePicture")) },
        { K::lastBackupTime, record.value(QStringLiteral("lastBackupTime")) },
        { K::Login, QStringLiteral("YES") },
    };
    preferences.apply(changes);
}

void signOut(Preferences& preferences)
{
    std::vector<Preferences::Change> changes;
    // A key that signIn writes must also be in accountKeys, or it would survive signing out.
    for (const QLatin1String key : PreferenceKeys::accountKeys)
        changes.push_back({ QString(key), QJsonValue(QJsonValue::Undefined) });
    preferences.apply(changes);
}

} // namespace accountSession
