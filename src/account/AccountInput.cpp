/*
 * Checks account text exactly as given: the two validators do not trim, so a caller that wants
 * outer blanks ignored must call trim first.
 */
#include "account/AccountInput.h"

#include "core/Blanks.h"

#include <QRegularExpression>

namespace accountInput {

QString trim(const QString& text)
{
    return blanks::trimmed(text);
}

bool isValidEmail(const QString& text)
{
    // Static, so the expression is built once and reused.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

bool isAcceptableName(const QString& name)
{
    return name.size() >= 3 && name.size() <= 20;
}

} // namespace accountInput
