#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What the client hands to the rest of the system: other apps by URL, the mail composer, the
// clipboard. The desktop's forms of the platform's URL opening, mail composer and share sheet.
namespace SystemServices {

// Opens the URL with the application registered for it; false when the URL is not valid or no
// application is registered for its scheme.
bool openUrl(const QUrl& url);
// Whether some application handles mailto: links.
[[nodiscard]] bool canSendMail();
// Opens the mail composer; false when none answered.
bool composeMail(const QStringList& recipients, const QString& subject, const QString& body);
// Puts the text on the clipboard (the desktop has no share sheet).
void copyText(const QString& text);

} // namespace SystemServices
