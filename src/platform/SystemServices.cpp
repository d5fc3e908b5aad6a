#include "platform/SystemServices.h"

#include "platform/SchemeHandlers.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrlQuery>

namespace SystemServices {

bool openUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
#if defined(Q_OS_LINUX)
    // The launcher behind QDesktopServices takes any URL and reports success; whether something
    // will handle it is in the desktop's handler registry. Files open by their content type.
    if (!url.isLocalFile() && !SchemeHandlers::isRegistered(url.scheme()))
        return false;
#endif
    return QDesktopServices::openUrl(url);
}

bool canSendMail()
{
#if defined(Q_OS_LINUX)
    return SchemeHandlers::isRegistered(QStringLiteral("mailto"));
#else
    return true;
#endif
}

bool composeMail(const QStringList& recipients, const QString& subject, const QString& body)
{
    QUrl url(QStringLiteral("mailto:") + recipients.join(QLatin1Char(',')));
    QUrlQuery query;
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), subject);
    if (!body.isEmpty())
        query.addQueryItem(QStringLiteral("body"), body);
    url.setQuery(query);
    return QDesktopServices::openUrl(url);
}

void copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace SystemServices
