/*
 * Joins the values into one link text and then adjusts it.
 */
#include "episode/DownloadHandOff.h"

namespace DownloadHandOff {

QString url(const QString& videoUrl, const QString& epID, const QString& animeID, const QString& fileEndpoint)
{
    QString text = QLatin1String(kScheme) + QStringLiteral("://?myurlurl=") + videoUrl
        + QStringLiteral("&ePID=") + epID + QStringLiteral("&animeID=") + animeID
        + QStringLiteral("&fileURL=") + fileEndpoint;
    // Done after joining: "a.mp4?t=1" with episode 7 becomes "a.mp4&t=1&ePID=7" and so on.
    text.replace(QStringLiteral(".mp4?"), QStringLiteral(".mp4&"));
    return text;
}

} // namespace DownloadHandOff
