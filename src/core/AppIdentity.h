#pragma once

#include <QString>

// How the client names itself to the desktop: its name, and the name of its installed menu entry
// (data/desktop/tavlora.desktop), by which the desktop matches windows, notifications and the
// media widget to the entry and its icon.
namespace appIdentity {
inline const QString kName = QStringLiteral("Tavlora");
inline const QString kDesktopEntry = QStringLiteral("tavlora");
} // namespace appIdentity
