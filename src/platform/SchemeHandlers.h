#pragma once

#include <QString>
#include <QStringList>

// Whether the desktop has an application registered for a URL scheme, read from the handler
// registry itself (the freedesktop.org MIME application lists and caches, and the desktop
// entries they name). A launcher cannot answer this: it hands any URL on and reports success.
namespace SchemeHandlers {

// `configDirs` are searched for mimeapps.list, `applicationDirs` for mimeapps.list,
// mimeinfo.cache and the desktop entries; each list most important first.
[[nodiscard]] bool isRegistered(
    const QString& scheme, const QStringList& configDirs, const QStringList& applicationDirs);

// The same for this user's desktop (the standard configuration and application folders).
[[nodiscard]] bool isRegistered(const QString& scheme);

} // namespace SchemeHandlers
