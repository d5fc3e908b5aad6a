#pragma once

#include <QString>

// The URL that hands an episode to the companion download app: its scheme, the video URL, the
// episode and title ids and the file endpoint, in that order. The values go in as they are,
// without percent-encoding (the companion app reads them that way), and a video URL's query
// after ".mp4" becomes further parameters of the hand-off (".mp4?" turns into ".mp4&").
namespace DownloadHandOff {

inline constexpr auto kScheme = "tavlorafiles";

[[nodiscard]] QString url(
    const QString& videoUrl, const QString& epID, const QString& animeID, const QString& fileEndpoint);

} // namespace DownloadHandOff
