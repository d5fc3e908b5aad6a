#pragma once

#include <QString>

class QNetworkReply;
class QNetworkRequest;

// What a picture's server said identifies the copy we keep (its `ETag` and `Last-Modified`), so
// that a later revalidation can ask "changed since?" instead of downloading again. Kept per cache
// file in the cache folder's sub-folder kFolder, under the cache file's own name.
namespace imageValidators {

inline constexpr char kFolder[] = "validators";

// Where the validators of `cacheFile` are kept.
[[nodiscard]] QString pathFor(const QString& cacheFile);
// Keeps the validators of the answer that `cacheFile` was written from, or forgets the old ones
// when the answer has none.
void store(const QString& cacheFile, const QNetworkReply& reply);
// Makes `request` conditional on the kept validators; without any it stays a plain download.
void applyTo(QNetworkRequest& request, const QString& cacheFile);

} // namespace imageValidators
